/*
 * Opens a raw pseudo-terminal pair and drives its master end: a writer that pushes all bytes
 * through a full buffer, and two readers that wait with poll, one up to a byte count or deadline,
 * the other until the line falls silent. The master is non-blocking, so each loop answers EAGAIN
 * by polling and trying again instead of blocking in read or write.
 */
#include "platform/serial/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace brevora::serial {
namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // Clamped at 0 so poll returns at once after the deadline; a negative time-out would make poll
  // wait forever.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
  char name[256] = {};
  termios raw{};
  ::cfmakeraw(&raw);
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, name, &raw, nullptr) != 0) {
    throw std::system_error(errno, std::generic_category(), "openpty");
  }
  master_.reset(master);
  slave_.reset(slave);
  slavePath_ = name;
  ::fcntl(master_.get(), F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_.get(), F_SETFD, FD_CLOEXEC);
  ::fcntl(master_.get(), F_SETFL, ::fcntl(master_.get(), F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() = default;  // the slave end closes first

bool PseudoTerminal::WriteMaster(std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_.get(), bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // Waits up to 100 ms for room in the buffer, then the loop tries again.
      pollfd p{master_.get(), POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      return false;
    }
  }
  return true;
}

std::vector<uint8_t> PseudoTerminal::ReadMaster(size_t count, std::chrono::milliseconds timeout) {
  std::vector<uint8_t> out;
  const Clock::time_point deadline = Clock::now() + timeout;
  uint8_t chunk[4096];
  while (out.size() < count) {
    pollfd p{master_.get(), POLLIN, 0};
    // The wait shrinks with each pass, so the whole call lasts about `timeout` at most.
    const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    // A time-out or poll failure ends the read with whatever came so far.
    if (ready <= 0) break;
    // Never asks for more than is still wanted, so no byte past `count` is consumed; e.g. count
    // 10000 reads 4096, 4096, then 1808.
    const size_t want = std::min(count - out.size(), sizeof chunk);
    const ssize_t n = ::read(master_.get(), chunk, want);
    if (n > 0) {
      out.insert(out.end(), chunk, chunk + n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      continue;
    } else {
      // End of file or any other read failure also returns what came so far.
      break;
    }
  }
  return out;
}

std::vector<uint8_t> PseudoTerminal::ReadMasterUntilQuiet(std::chrono::milliseconds quiet) {
  std::vector<uint8_t> out;
  uint8_t chunk[4096];
  for (;;) {
    pollfd p{master_.get(), POLLIN, 0};
    // The full quiet period restarts after every chunk, so the call runs as long as data keeps
    // arriving.
    const int ready = ::poll(&p, 1, static_cast<int>(quiet.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = ::read(master_.get(), chunk, sizeof chunk);
    if (n > 0) {
      out.insert(out.end(), chunk, chunk + n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      continue;
    } else {
      break;
    }
  }
  return out;
}

}  // namespace brevora::serial
