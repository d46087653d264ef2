# Sourced by the sanitizer, fuzz and soak scripts: every AddressSanitizer, LeakSanitizer or
# UndefinedBehaviorSanitizer report stops the process at once with an abort, so a test, a fuzz
# run or a soak that meets one fails.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:handle_abort=1:disable_coredump=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
