# Installs the page's packages exactly as package-lock.json pins them:
#   cmake -DNPM=npm -DPROJECT=<source folder> -P web/bundle/npm_ci.cmake
# Packages already in npm's cache are taken from there. When npm cannot
# reach its registry, the build stops with a message that says so.
execute_process(
  COMMAND ${NPM} ci --prefer-offline --no-audit --no-fund
  WORKING_DIRECTORY ${PROJECT}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(result EQUAL 0)
  return()
endif()
set(network_failure "ENOTFOUND|EAI_AGAIN|ECONNREFUSED|ECONNRESET|ETIMEDOUT|ENETUNREACH|EHOSTUNREACH|network|proxy|fetch failed|socket hang up")
if("${output}${errors}" MATCHES "${network_failure}")
  message(FATAL_ERROR
    "npm cannot reach its package registry, so the page's terminal (@xterm/xterm, "
    "@xterm/addon-fit), the bundler that the page is written with (esbuild) "
    "and the tests' packages (puppeteer-core, axe-core, fast-check) cannot be installed. "
    "Check the network connection and npm's proxy and registry settings "
    "(npm config get registry), then build again. npm said:\n${errors}")
endif()
message(FATAL_ERROR "npm ci failed in ${PROJECT}:\n${output}${errors}")
