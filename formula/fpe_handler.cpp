// The floating-point exception signal. Arithmetic does not trap on this host,
// so the signal comes in practice only from an integer division fault; the
// handler still maps every fault the kernel names to the fault codes of the
// program's table and gives it that table's outcome.
#include <csignal>
#include <cstdio>

#if defined(__x86_64__) && defined(__linux__)
#include <ucontext.h>
#endif

#include "formula/evaluate.h"
#include "platform/conio.h"
#include "platform/program_exit.h"
#include "platform/texts.h"

namespace {

constexpr int INTEGER_DIVISION = 127;
constexpr int INVALID_OPERATION = 129;
constexpr int DIVISION_BY_ZERO = 131;
constexpr int OVERFLOW_FAULT = 132;
// Faults the table does not name get codes of their own beside it, so the
// message still tells them apart.
constexpr int UNDERFLOW_FAULT = 133;
constexpr int INEXACT_FAULT = 134;
constexpr int OTHER_FAULT = 140;

int fault_code(int si_code) {
  switch (si_code) {
    case FPE_INTDIV:
    case FPE_INTOVF: return INTEGER_DIVISION;  // both are the processor's divide fault
    case FPE_FLTINV: return INVALID_OPERATION;
    case FPE_FLTDIV: return DIVISION_BY_ZERO;
    case FPE_FLTOVF: return OVERFLOW_FAULT;
    case FPE_FLTUND: return UNDERFLOW_FAULT;
    case FPE_FLTRES: return INEXACT_FAULT;
    default: return OTHER_FAULT;
  }
}

// Returning from a trapped floating-point fault would run the faulting
// instruction again and fault again; masking the traps in the interrupted
// context lets it finish with its default result (NaN or infinity).
void resume_without_traps(void* context) {
#if defined(__x86_64__) && defined(__linux__)
  auto* uc = static_cast<ucontext_t*>(context);
  if (uc->uc_mcontext.fpregs != nullptr) {
    constexpr unsigned ALL_EXCEPTION_MASKS = 0x1F80;
    constexpr unsigned ALL_EXCEPTION_FLAGS = 0x003F;
    uc->uc_mcontext.fpregs->mxcsr = (uc->uc_mcontext.fpregs->mxcsr | ALL_EXCEPTION_MASKS) & ~ALL_EXCEPTION_FLAGS;
  }
#else
  (void)context;
#endif
}

void on_floating_point_signal(int signal, siginfo_t* info, void* context) {
  fpe_handler(signal, fault_code(info->si_code));
  resume_without_traps(context);
}

}  // namespace

void install_fpe_handler() {
  struct sigaction action {};
  action.sa_sigaction = on_floating_point_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  sigaction(SIGFPE, &action, nullptr);
}

void fpe_handler(int, int code) {
  if (code == INVALID_OPERATION || code == DIVISION_BY_ZERO) {
    undefined_flag = 1;
    install_fpe_handler();
    return;
  }
  conio::textmode(conio::C80);
  char text[40];
  std::snprintf(text, sizeof text, platform::text(platform::text_id::FLOATING_POINT_ERROR), code);
  platform::exit_with_message(text, platform::EXIT_FAILED);
}
