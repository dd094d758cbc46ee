# Test cases for the shell tests, sourced by them.
#
#   start_cases NAME RESULTS_DIR   names the test program (as ctest does) and where its results go
#   run_case CASE FUNCTION         runs FUNCTION in a subshell of its own: a case passes when it
#                                  returns 0; `fail WHY` ends it failed, `skip WHY` skipped
#   finish_cases                   writes RESULTS_DIR/NAME.xml, as GoogleTest would, so the test
#                                  summary counts the cases, and exits non-zero after a failure

start_cases() {
    cases_name=$1
    cases_results=$2
    cases_passed=0
    cases_failed=0
    cases_xml=""
}

fail() {
    echo "failed: $*" >&2
    exit 1
}

skip() {
    echo "skipped: $*" >&2
    exit 77
}

run_case() {
    echo "[ RUN      ] $1"
    ("$2")
    case $? in
    0)
        echo "[       OK ] $1"
        cases_passed=$((cases_passed + 1))
        cases_xml="$cases_xml<testcase name=\"$1\" status=\"run\" result=\"completed\"/>"
        ;;
    77) echo "[  SKIPPED ] $1" ;;
    *)
        echo "[  FAILED  ] $1"
        cases_failed=$((cases_failed + 1))
        cases_xml="$cases_xml<testcase name=\"$1\" status=\"run\" result=\"completed\"><failure message=\"failed\"/></testcase>"
        ;;
    esac
}

finish_cases() {
    tests=$((cases_passed + cases_failed))
    mkdir -p "$cases_results"
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo "<testsuites tests=\"$tests\" failures=\"$cases_failed\" name=\"AllTests\">"
        echo "<testsuite name=\"$cases_name\" tests=\"$tests\" failures=\"$cases_failed\">$cases_xml</testsuite>"
        echo "</testsuites>"
    } >"$cases_results/$cases_name.xml"
    echo "$cases_name: $cases_passed passed, $cases_failed failed"
    [ "$cases_failed" -eq 0 ]
}
