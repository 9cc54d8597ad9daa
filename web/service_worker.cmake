# Writes PAGE_DIR/sw.js from TEMPLATE with PAGE_VERSION, a hash of the files
# the service worker caches, and PAGE_SCRIPTS (the page's scripts, given
# comma-separated) as the JavaScript strings of its list of files.
#   cmake -DPAGE_DIR=... -DTEMPLATE=... -DPAGE_SCRIPTS=js/a.js,js/b.js -P service_worker.cmake
string(REPLACE "," ";" scripts "${PAGE_SCRIPTS}")
set(hashes "")
foreach(file index.html manifest.webmanifest vertolan.js vertolan.wasm ${scripts})
  file(SHA256 ${PAGE_DIR}/${file} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
list(TRANSFORM scripts PREPEND "\"")
list(TRANSFORM scripts APPEND "\"")
list(JOIN scripts ", " PAGE_SCRIPTS)
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
