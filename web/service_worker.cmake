# Writes PAGE_DIR/sw.js from TEMPLATE with PAGE_VERSION, a hash of the files
# the service worker caches.
#   cmake -DPAGE_DIR=... -DTEMPLATE=... -P service_worker.cmake
set(hashes "")
foreach(file index.html manifest.webmanifest vertolan.js vertolan.wasm)
  file(SHA256 ${PAGE_DIR}/${file} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
