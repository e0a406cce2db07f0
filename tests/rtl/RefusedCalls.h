#pragma once
// System calls refused as a file system without them refuses them, so that the code under test
// takes the way it takes there (a rename that cannot refuse to replace, a file system without
// links). Meant for a child process: a refusal lasts as long as the process.

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <cstddef>
#include <vector>

struct TRefusedCall {
  long Number;  // SYS_renameat2 ...
  int Error;    // what it answers
  // With FlagsArgument 0 or more, only calls with one of Flags in that argument are refused.
  int FlagsArgument = -1;
  unsigned Flags = 0;
};

// Installs the refusals in this process; false where the system cannot filter calls.
inline bool RefuseCalls(const std::vector<TRefusedCall>& Refused) {
  std::vector<sock_filter> program;
  auto add = [&](unsigned Code, unsigned Value, unsigned Then = 0, unsigned Otherwise = 0) {
    program.push_back(sock_filter{static_cast<__u16>(Code), static_cast<__u8>(Then), static_cast<__u8>(Otherwise),
                                  static_cast<__u32>(Value)});
  };
  for (const TRefusedCall& call : Refused) {
    const bool flags = call.FlagsArgument >= 0;
    add(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    add(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call.Number), 0, flags ? 3 : 1);  // another call: the next refusal
    if (flags) {
      // The argument's low word (a little-endian machine's first).
      add(BPF_LD | BPF_W | BPF_ABS, unsigned(offsetof(seccomp_data, args) + 8 * call.FlagsArgument));
      add(BPF_JMP | BPF_JSET | BPF_K, call.Flags, 0, 1);
    }
    add(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | unsigned(call.Error));
  }
  add(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}
