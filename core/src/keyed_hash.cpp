/*
 * siphash13 hashes a buffer with the given keys in one call. next_sip_keys gives each thread its
 * own key pair. Its first call on a thread reads 16 random bytes from getrandom, or from
 * /dev/urandom if that fails. Each later call returns the previous keys with k0 raised by one.
 */
#include "quorvantile/keyed_hash.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "quorvantile/stop.hpp"

namespace quorvantile {

std::uint64_t siphash13(SipKeys keys, const void* data, std::size_t len) noexcept {
  SipHasher13 h(keys);
  h.write(data, len);
  return h.finish();
}

namespace {

bool fill_from_getrandom(unsigned char* buf, std::size_t len) {
  std::size_t got = 0;
  while (got < len) {
    const ssize_t n = getrandom(buf + got, len - got, 0);
    if (n < 0) {
      // A signal cut the call short before it returned bytes, so it is retried.
      if (errno == EINTR) continue;
      return false;  // e.g. ENOSYS on kernels without the call
    }
    // getrandom may return fewer bytes than asked for; the loop asks again for the rest.
    got += std::size_t(n);
  }
  return true;
}

bool fill_from_urandom(unsigned char* buf, std::size_t len) {
  int fd;
  do {
    fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  std::size_t got = 0;
  bool ok = true;
  while (got < len) {
    const ssize_t n = ::read(fd, buf + got, len - got);
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 bytes is end of file, which counts as failure instead of looping forever.
    if (n <= 0) {
      ok = false;
      break;
    }
    got += std::size_t(n);
  }
  ::close(fd);
  return ok;
}

SipKeys random_keys() {
  unsigned char buf[16];
  // The device is read only when getrandom fails, and the search stops only when both fail.
  if (!fill_from_getrandom(buf, sizeof buf) && !fill_from_urandom(buf, sizeof buf)) {
    stop("failed to read random keys for a hash set from the operating system");
  }
  SipKeys keys;
  for (int i = 0; i < 8; ++i) {
    // Bytes 0 to 7 form k0 and bytes 8 to 15 form k1, lowest byte first.
    keys.k0 |= std::uint64_t(buf[i]) << (8 * i);
    keys.k1 |= std::uint64_t(buf[8 + i]) << (8 * i);
  }
  return keys;
}

}  // namespace

SipKeys next_sip_keys() {
  thread_local std::optional<SipKeys> current;
  if (!current) current = random_keys();
  const SipKeys keys = *current;
  // The next call on this thread then gets the same k1 with this k0 plus one.
  current->k0 += 1;  // unsigned: wraps at 2^64
  return keys;
}

}  // namespace quorvantile
