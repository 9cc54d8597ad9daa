// Files the program writes (the snapshots of headless runs), written whole or
// not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes bytes to path. Where path is a regular file, or does not exist yet,
// they go to a new file beside it that is renamed over path once complete, so
// a failed write leaves path as it was and no new file behind; a pipe, a
// terminal or another device is written directly. Returns false when the
// bytes could not all be written, with errno telling why.
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

#ifdef VERTOLAN_TEST_HOOKS
// Test hook, built into the tests' copy of this unit only: after `bytes` more
// bytes have been written, every write fails with error (ENOSPC for a full
// disk) until the hook is cleared.
void fail_writes_after(std::size_t bytes, int error);
void clear_write_failure();
#endif

}  // namespace platform
