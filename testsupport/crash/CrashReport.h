// What a test program says when it dies: an unhandled exception's code, its
// meaning, the faulting address with the module it lies in, and the test that
// was running; an uncaught C++ exception's message. Written straight to the
// error handle, so nothing waits in a buffer when the process ends.
#pragma once

#include <cstdint>
#include <string>

namespace ad::test {

// Installs the reports for this process: the unhandled-exception filter, the
// terminate handler and unbuffered standard output. Call first in main.
void InstallCrashReport();

// The name of an exception code ("access violation", "stack overflow", ...),
// or an empty string for a code it does not know.
std::string ExceptionCodeName(std::uint32_t code);

// The report line of an exception at an address: its code and name, the
// address as a module and offset where a module holds it, the access of an
// access violation, and the running test.
std::string DescribeException(std::uint32_t code, const void* address,
                              const std::uintptr_t* info, unsigned infoCount);

}  // namespace ad::test
