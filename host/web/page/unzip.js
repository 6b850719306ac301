// A small zip reader for the sets a player opens: the central directory, stored entries as
// they are, deflated ones through the browser's DecompressionStream. Every offset is checked
// against the file before it is read; a damaged zip gives a message, never a partial set.
'use strict';

const Unzip = (() => {
  const EndSignature = 0x06054b50;
  const CentralSignature = 0x02014b50;
  const LocalSignature = 0x04034b50;
  const MaxTotalBytes = 64 * 1024 * 1024; // far beyond any set; stops a zip bomb

  class ZipError extends Error {}

  function view(bytes, offset, length) {
    if (offset < 0 || length < 0 || offset + length > bytes.length)
      throw new ZipError('the zip is damaged (it is cut short or points outside itself)');
    return new DataView(bytes.buffer, bytes.byteOffset + offset, length);
  }

  function findEnd(bytes) {
    // The end record is 22 bytes, followed by a comment of at most 65535.
    for (let at = bytes.length - 22; at >= 0 && at >= bytes.length - 22 - 65535; --at) {
      if (view(bytes, at, 4).getUint32(0, true) === EndSignature) return at;
    }
    throw new ZipError('this is not a zip file');
  }

  function name(bytes, utf8) {
    if (utf8) return new TextDecoder('utf-8', { fatal: false }).decode(bytes);
    return Array.from(bytes, (b) => String.fromCharCode(b)).join('');
  }

  async function inflate(data) {
    if (typeof DecompressionStream === 'undefined')
      throw new ZipError('this browser cannot unpack compressed zips: open the files themselves');
    let stream;
    try {
      stream = new Blob([data]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    } catch (e) {
      throw new ZipError('this browser cannot unpack compressed zips: open the files themselves');
    }
    try {
      return new Uint8Array(await new Response(stream).arrayBuffer());
    } catch (e) {
      throw new ZipError('the zip is damaged (a compressed file does not unpack)');
    }
  }

  // The files of a zip, as [path, bytes] pairs; directories are left out.
  async function read(bytes) {
    const end = view(bytes, findEnd(bytes), 22);
    const count = end.getUint16(10, true);
    const size = end.getUint32(12, true);
    let at = end.getUint32(16, true);
    if (count === 0xffff || at === 0xffffffff) throw new ZipError('zip64 files are not read here');
    view(bytes, at, size);
    const files = [];
    let total = 0;
    for (let i = 0; i < count; ++i) {
      const entry = view(bytes, at, 46);
      if (entry.getUint32(0, true) !== CentralSignature)
        throw new ZipError('the zip is damaged (its directory is broken)');
      const flags = entry.getUint16(8, true);
      const method = entry.getUint16(10, true);
      const packed = entry.getUint32(20, true);
      const unpacked = entry.getUint32(24, true);
      const nameLength = entry.getUint16(28, true);
      const extraLength = entry.getUint16(30, true);
      const commentLength = entry.getUint16(32, true);
      const local = entry.getUint32(42, true);
      view(bytes, at + 46, nameLength);
      const path = name(bytes.subarray(at + 46, at + 46 + nameLength), (flags & 0x800) !== 0);
      at += 46 + nameLength + extraLength + commentLength;
      if (path.endsWith('/')) continue;
      if (flags & 0x1) throw new ZipError(`${path} is encrypted in the zip`);
      total += unpacked;
      if (total > MaxTotalBytes) throw new ZipError('the zip unpacks to more than a set can hold');
      const header = view(bytes, local, 30);
      if (header.getUint32(0, true) !== LocalSignature)
        throw new ZipError('the zip is damaged (a file header is missing)');
      const start = local + 30 + header.getUint16(26, true) + header.getUint16(28, true);
      const data = bytes.subarray(start, start + view(bytes, start, packed).byteLength);
      let content;
      if (method === 0) content = data.slice();
      else if (method === 8) content = await inflate(data);
      else throw new ZipError(`${path} is packed in a way this reader does not know (method ${method})`);
      if (content.length !== unpacked) throw new ZipError(`the zip is damaged (${path} has the wrong size)`);
      files.push([path, content]);
    }
    return files;
  }

  return { read, ZipError };
})();
