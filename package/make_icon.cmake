# The icon, cut from the demo's first picture: the host with her microphone between the two
# question marks, a square of its upper part. cmake -DIN=quiz1.svg -DOUT=palisander.svg -P
file(READ ${IN} svg)
set(whole [[width="272" height="400" viewBox="0 0 272 400"]])
set(square [[width="256" height="256" viewBox="16 20 240 240"]])
string(FIND "${svg}" "${whole}" at)
if(at LESS 0)
  message(FATAL_ERROR "${IN} no longer starts as a 272 x 400 picture; the icon's square needs "
                      "looking at again")
endif()
string(REPLACE "${whole}" "${square}" svg "${svg}")
file(WRITE ${OUT} "${svg}")
