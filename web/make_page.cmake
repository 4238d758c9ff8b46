# Makes the page: web/page.html with the worker's code (the WebAssembly
# build's JavaScript, then web/worker.js) and the bundled examples put into
# it, each as the text of a <script> element that is never run, so the page
# is one file that needs nothing beside it.
# cmake -DPAGE=... -DWORKER=... -DMODULE=... -DEXAMPLES=... -DOUT=... -P make_page.cmake
cmake_policy(VERSION 3.20)

function(check_embeddable text what)
  string(FIND "${text}" "</script" closing)
  string(FIND "${text}" "<!--" comment)
  if(NOT closing EQUAL -1 OR NOT comment EQUAL -1)
    message(FATAL_ERROR "${what} holds \"</script\" or \"<!--\": it cannot be put into the page as it is")
  endif()
endfunction()

file(READ ${PAGE} page)
file(READ ${MODULE} module)
file(READ ${WORKER} worker)
set(worker_code "${module}\n${worker}")
check_embeddable("${worker_code}" "the worker's code")

file(GLOB example_files ${EXAMPLES}/*.in)
list(SORT example_files)
set(examples "")
foreach(example ${example_files})
  get_filename_component(name ${example} NAME)
  file(READ ${example} text)
  check_embeddable("${text}" "${example}")
  string(APPEND examples "<script type=\"text/plain\" class=\"example\" data-name=\"${name}\">${text}</script>\n")
endforeach()

# The examples first and the worker's code last, so nothing in the code is
# searched for a marker.
string(FIND "${page}" "@EXAMPLES@" examples_at)
string(FIND "${page}" "@WORKER@" worker_at)
if(examples_at EQUAL -1 OR worker_at EQUAL -1)
  message(FATAL_ERROR "${PAGE} lacks @EXAMPLES@ or @WORKER@")
endif()
string(REPLACE "@EXAMPLES@" "${examples}" page "${page}")
string(REPLACE "@WORKER@" "${worker_code}" page "${page}")
file(WRITE ${OUT} "${page}")
