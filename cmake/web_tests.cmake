# The browser test of the web build (tests/web/run_browser_test.sh): builds the game with
# emscripten into <build>/web and plays it in headless chromium; and the size budget of the page
# that ships, built into <build>/web-ship. Registered where node and emscripten are found; the
# browser test's wrapper installs chromium and playwright-core, or reports the test skipped when
# it cannot.
find_program(TUMBLE_NODE node)
find_program(TUMBLE_EMCMAKE emcmake)
if(TUMBLE_NODE AND TUMBLE_EMCMAKE)
  add_test(NAME web_phone_browser COMMAND ${CMAKE_SOURCE_DIR}/tests/web/run_browser_test.sh ${CMAKE_BINARY_DIR}/web)
  set_tests_properties(web_phone_browser PROPERTIES TIMEOUT 1800 SKIP_RETURN_CODE 77 LABELS web)
  # The size budget of the page that ships (tools/web-budget --sizes-only; its start-up figures are
  # measured by tools/web-budget itself, on a quiet machine).
  add_test(NAME web_page_size COMMAND ${CMAKE_SOURCE_DIR}/tools/web-budget --sizes-only ${CMAKE_BINARY_DIR}/web-ship)
  set_tests_properties(web_page_size PROPERTIES TIMEOUT 1800 LABELS web)
endif()

# The balance report's page in headless chromium (tests/web/run_balance_report_test.sh): needs
# node and the tool, not emscripten.
if(TUMBLE_NODE AND TARGET tumble)
  add_test(NAME balance_report_browser COMMAND ${CMAKE_SOURCE_DIR}/tests/web/run_balance_report_test.sh $<TARGET_FILE:tumble>)
  set_tests_properties(balance_report_browser PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS web)
endif()
