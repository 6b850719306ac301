#!/usr/bin/env bash
# The page's tests in Debian's chromium: tests/web/run.sh NATIVE_BUILD SITE
#   NATIVE_BUILD  the release build (quiz, setforge, setkit, the demo directory)
#   SITE          the site scripts/web built
# Makes the sets the tests open and publish, installs the browser driver from the lock file,
# and runs tests/web/page.test.js with node's test runner.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
native=$(realpath "$1")
site=$(realpath "$2")

if [ ! -x /usr/bin/chromium ]; then
  echo "page tests: SKIPPED, /usr/bin/chromium is not installed (Debian package chromium)"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A set of the player's own: one question file under a name of its own, and the pictures.
mkdir "$work/user"
cp "$native/demo/play/science.q" "$work/user/mine.q"
cp "$native/demo/play"/quiz?.gt3 "$work/user/"
printf 'mine.q\r\n' >"$work/user/quiz.cfg"

# The template set as an author makes it, published as a site.
mkdir "$work/template"
"$native/tools/setkit/setkit" import "$here/../../demo/template/template.utf8.txt" \
  "$work/template/template.txt" >/dev/null
(cd "$work/template" && "$native/host/apps/setforge" template </dev/null >/dev/null)
rm "$work/template/template.txt"
cp "$native/demo/play"/quiz?.gt3 "$work/template/"
printf 'template.q\r\n' >"$work/template/quiz.cfg"
PALISANDER_WEB_DIR=$site "$native/tools/setkit/setkit" publish "$work/template" "$work/published"

if ! (cd "$here" && npm ci --no-audit --no-fund --loglevel=error >/dev/null); then
  echo "page tests: SKIPPED, puppeteer-core could not be installed from npm (tests/web/package-lock.json)"
  exit 0
fi
PALISANDER_SITE=$site PALISANDER_QUIZ=$native/host/apps/quiz \
  PALISANDER_USER_SET=$work/user PALISANDER_PUBLISHED_SITE=$work/published \
  PALISANDER_PUBLISHED_GAME=$work/template \
  node --test --test-reporter=tap "$here/page.test.js"
