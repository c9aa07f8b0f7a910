# The browser tests: the web build played in headless chromium (`./run web test`, built with
# emscripten into <build>/web), the size budget of the page that ships (built into
# <build>/web-ship) and the balance report's page. They belong to the suite: registered unless
# TUMBLE_WEB_TESTS is OFF (`./run test --no-web`). The test web_setup installs what they need
# (tools/run-web setup: emscripten, node, chromium, playwright-core, lighthouse), once, before any of them
# starts; when it fails they do not run, and the run fails.
option(TUMBLE_WEB_TESTS "Register the browser tests and the page-size check" ON)
if(NOT TUMBLE_WEB_TESTS)
  return()
endif()

add_test(NAME web_setup COMMAND ${CMAKE_SOURCE_DIR}/tools/run-web setup)
set_tests_properties(web_setup PROPERTIES FIXTURES_SETUP web_tools TIMEOUT 1800 LABELS web COST 2000)

add_test(NAME web_phone_browser COMMAND ${CMAKE_SOURCE_DIR}/tools/run-web test ${CMAKE_BINARY_DIR}/web)
# The size budget of the page that ships (tools/web-budget --sizes-only; its start-up figures are
# measured by tools/web-budget itself, on a quiet machine).
add_test(NAME web_page_size COMMAND ${CMAKE_SOURCE_DIR}/tools/web-budget --sizes-only ${CMAKE_BINARY_DIR}/web-ship)
# The two web builds are the suite's longest tests: a high cost starts them first, right after
# web_setup, where ctest has no times of an earlier run.
set_tests_properties(web_phone_browser web_page_size PROPERTIES FIXTURES_REQUIRED web_tools TIMEOUT 1800 LABELS web
                     COST 1000)

# Needs node, chromium and the tool, not emscripten.
if(TARGET tumble)
  add_test(NAME balance_report_browser COMMAND ${CMAKE_SOURCE_DIR}/tests/web/run_balance_report_test.sh $<TARGET_FILE:tumble>)
  set_tests_properties(balance_report_browser PROPERTIES FIXTURES_REQUIRED web_tools TIMEOUT 300 LABELS web)
endif()
