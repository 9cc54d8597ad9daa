// The floating-point exception signal: which faults become undefined values
// and which end the program with their code.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

#if defined(__x86_64__) && defined(__GLIBC__)
#include <fenv.h>
#endif

#include "formula/evaluate.h"
#include "platform/texts.h"
#include "support/test_host.h"

namespace {

class FpeHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test_host::reset();
  }
  void TearDown() override { test_host::reset(); }
};

// The fatal message goes to standard output; the death tests read stderr.
[[noreturn]] void handle_with_output_on_stderr(int code) {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  fpe_handler(SIGFPE, code);
  std::_Exit(99);  // not reached: the handler ends the program
}

TEST_F(FpeHandler, InvalidOperationAndDivisionByZeroMakeTheValueUndefined) {
  for (int code : {129, 131}) {
    undefined_flag = 0;
    fpe_handler(SIGFPE, code);
    EXPECT_EQ(undefined_flag, 1) << code;
  }
}

TEST_F(FpeHandler, OtherFaultsEndTheProgramWithTheirCode) {
  for (int code : {127, 130, 132}) {
    std::string message = "Floating point error: " + std::to_string(code);
    EXPECT_EXIT(handle_with_output_on_stderr(code), ::testing::ExitedWithCode(1), message) << code;
  }
}

// The line is the C runtime's, in English, in the original; Swedish has its own.
TEST_F(FpeHandler, TheFatalLineIsInTheLanguageOfTheRun) {
  const struct {
    platform::language lang;
    const char* line;
  } cases[] = {{platform::language::FINNISH, "(^|\n)Floating point error: 130\n$"},
               {platform::language::ENGLISH, "(^|\n)Floating point error: 130\n$"},
               {platform::language::SWEDISH, "(^|\n)Flyttalsfel: 130\n$"}};
  for (const auto& c : cases) {
    platform::set_language(c.lang);
    EXPECT_EXIT(handle_with_output_on_stderr(130), ::testing::ExitedWithCode(1), c.line) << c.line;
  }
}

#if defined(__x86_64__)
// A real divide fault of the processor, raised without C++'s undefined
// integer division.
[[noreturn]] void divide_by_zero_in_the_processor() {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  install_fpe_handler();
  volatile unsigned divisor = 0;
  unsigned dividend = 1;
  unsigned d = divisor;
  asm volatile("xorl %%edx, %%edx\n\tdivl %1" : "+a"(dividend) : "r"(d) : "rdx");
  std::_Exit(99);
}

TEST_F(FpeHandler, AnIntegerDivisionFaultEndsTheProgramWithCode127) {
  EXPECT_EXIT(divide_by_zero_in_the_processor(), ::testing::ExitedWithCode(1), "Floating point error: 127");
}
#endif

#if defined(__x86_64__) && defined(__GLIBC__)
// Should a trap for division by zero ever be enabled, the handler makes the
// value undefined and the computation goes on with the default result.
[[noreturn]] void trapped_division_goes_on() {
  install_fpe_handler();
  feenableexcept(FE_DIVBYZERO);
  volatile double zero = 0.0;
  volatile double quotient = 1.0 / zero;
  asm volatile("" ::: "memory");  // the flag is read after the division
  std::_Exit(undefined_flag == 1 && quotient > 1e308 ? 0 : 2);
}

TEST_F(FpeHandler, ATrappedDivisionByZeroGoesOnAsAnUndefinedValue) {
  EXPECT_EXIT(trapped_division_goes_on(), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
