// TBlockSocket: addresses, name resolution, Bind and Connect.
#include "platform/net/blocksocket.h"

#include "platform/net/blocksocket_p.h"
#include "platform/rtl/strings.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace net {

// Only a pair of brackets enclosing the whole string is removed, so "[::1" or "::1]" comes back
// unchanged.
std::string stripBrackets(const std::string& host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    return host;
}

std::string addressText(const sockaddr_storage& sa) {
    // The buffer starts zeroed, so a family other than AF_INET or AF_INET6 leaves it empty and ""
    // is returned.
    char buf[INET6_ADDRSTRLEN] = {};
    if (sa.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(sa).sin_addr, buf, sizeof buf);
    else if (sa.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(sa).sin6_addr, buf, sizeof buf);
    return buf;
}

int addressPort(const sockaddr_storage& sa) {
    if (sa.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(sa).sin_port);
    if (sa.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(sa).sin6_port);
    return 0;
}

socklen_t addressLength(const sockaddr_storage& sa) {
    // Any family other than AF_INET6 gets the IPv4 length, including an unset address.
    return sa.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

bool numericAddress(const std::string& ip, const std::string& port, sockaddr_storage& out) {
    char* end = nullptr;
    // The port must be all decimal digits up to 65535: "8080" passes, while "80x" fails on *end
    // and "70000" fails the range check.
    const unsigned long number = std::strtoul(port.c_str(), &end, 10);
    if (port.empty() || *end != '\0' || number > 65535) return false;
    // out is cleared first so that the fields inet_pton does not write, such as the IPv6 flow info
    // and scope id, are zero.
    out = {};
    const std::string host = stripBrackets(ip);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
    if (::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(number));
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
    if (::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(number));
        return true;
    }
    return false;
}

namespace {

// Guards resolverOverride, which SetResolverForTests may replace while lookups on other threads
// copy it.
std::mutex resolverLock;
TBlockSocket::ResolverFn resolverOverride;

int systemResolve(const std::string& host, const std::string& port, int family, int socktype,
                  bool passive, std::vector<sockaddr_storage>& out) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = socktype;
    hints.ai_flags = passive ? AI_PASSIVE : 0;
    addrinfo* list = nullptr;
    // An empty host becomes a null pointer, which with AI_PASSIVE yields the wildcard address, and
    // an empty port becomes "0".
    const int rc = ::getaddrinfo(host.empty() ? nullptr : host.c_str(),
                                 port.empty() ? "0" : port.c_str(), &hints, &list);
    if (rc != 0) return rc;
    for (addrinfo* a = list; a; a = a->ai_next) {
        // Only IPv4 and IPv6 entries are kept, each copied into storage clamped to its size.
        if (a->ai_family != AF_INET && a->ai_family != AF_INET6) continue;
        sockaddr_storage sa{};
        std::memcpy(&sa, a->ai_addr, std::min<size_t>(a->ai_addrlen, sizeof sa));
        out.push_back(sa);
    }
    ::freeaddrinfo(list);
    // A lookup that succeeds but leaves no IP address is reported as EAI_NONAME.
    return out.empty() ? EAI_NONAME : 0;
}

// A numeric address needs no lookup; nullopt when host is a name.
std::optional<int> numericResolve(const std::string& host, const std::string& port, int family,
                                  int socktype, bool passive, std::vector<sockaddr_storage>& out) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = socktype;
    // AI_NUMERICHOST and AI_NUMERICSERV make getaddrinfo fail instead of querying a name service.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | (passive ? AI_PASSIVE : 0);
    addrinfo* list = nullptr;
    const int rc = ::getaddrinfo(host.empty() ? nullptr : host.c_str(),
                                 port.empty() ? "0" : port.c_str(), &hints, &list);
    if (rc == EAI_NONAME) return std::nullopt;
    // EAI_SERVICE means the port is a service name such as "http", so the lookup is left to the
    // threaded path, which can translate it.
    if (rc != 0) return rc == EAI_SERVICE ? std::nullopt : std::optional(rc);
    for (addrinfo* a = list; a; a = a->ai_next) {
        sockaddr_storage sa{};
        std::memcpy(&sa, a->ai_addr, std::min<size_t>(a->ai_addrlen, sizeof sa));
        out.push_back(sa);
    }
    ::freeaddrinfo(list);
    return 0;
}

// The outcome of a lookup that runs on a thread of its own, so that the
// caller can stop waiting for it (timeout, StopFlag) while the system's
// resolver, which cannot be interrupted, finishes on its own.
struct Lookup {
    // The waiter polls this descriptor, and the lookup thread writes to it once the result is
    // stored.
    Lookup() : efd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Lookup() {
        if (efd >= 0) ::close(efd);
    }
    int efd;
    std::mutex m;
    bool done = false;
    int rc = 0;
    std::vector<sockaddr_storage> addrs;
    std::string name;
};

} // namespace

void TBlockSocket::SetResolverForTests(ResolverFn fn) {
    std::lock_guard lock(resolverLock);
    resolverOverride = std::move(fn);
}

// Returns false with the error set, or true with at least one address in out; blocks for at most
// ConnectionTimeout on a name lookup.
bool TBlockSocket::resolve(const std::string& hostIn, const std::string& port, bool passive,
                           std::vector<sockaddr_storage>& out) {
    out.clear();
    std::string host = stripBrackets(hostIn);
    if (host == "::0") host = "::";
    if (host.empty() && !passive) host = cLocalhost;
    int family = Family == TSocketFamily::SF_IP4   ? AF_INET
                 : Family == TSocketFamily::SF_IP6 ? AF_INET6
                                                   : AF_UNSPEC;
    // A family already recorded in family_ overrides the Family setting, so addresses match an
    // existing descriptor.
    if (family_ != 0) family = family_;
    // A passive lookup with no host binds the wildcard of the chosen family: "::" for IPv6,
    // otherwise cAnyHost.
    if (passive && host.empty()) host = family == AF_INET6 ? "::" : cAnyHost;
    const int socktype = GetSocketType();
    status(THookSocketReason::HR_ResolvingBegin, host + ":" + port);
    // The override is copied under the lock so the lookup thread never touches the shared one.
    ResolverFn custom;
    {
        std::lock_guard lock(resolverLock);
        custom = resolverOverride;
    }
    int rc = 0;
    std::optional<int> numeric = numericResolve(host, port, family, socktype, passive, out);
    if (numeric) {
        rc = *numeric;
    } else {
        // The lookup is held by a shared pointer because the detached thread may outlive this call
        // after a timeout.
        auto job = std::make_shared<Lookup>();
        std::thread([job, custom, host, port, family, socktype, passive] {
            std::vector<sockaddr_storage> addrs;
            const int r = custom ? custom(host, port, family, socktype, passive, addrs)
                                 : systemResolve(host, port, family, socktype, passive, addrs);
            {
                std::lock_guard lock(job->m);
                job->rc = r;
                job->addrs = std::move(addrs);
                job->done = true;
            }
            // The result is stored under the mutex before the eventfd is signalled, so a woken
            // waiter finds done already set.
            const uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(job->efd, &one, sizeof one);
        }).detach();
        for (;;) {
            // Giving up here only abandons the result: the thread finishes later and the shared
            // Lookup is freed with its last owner.
            if (!waitFor(job->efd, POLLIN, ConnectionTimeout)) {
                status(THookSocketReason::HR_ResolvingEnd, host + ":" + port);
                if (lastError_ == kErrTimeout)
                    SetError(kErrTimeout, "Name lookup timed out: " + host);
                return false;
            }
            std::lock_guard lock(job->m);
            // A wakeup that arrives before done is set just returns to the wait.
            if (!job->done) continue;
            rc = job->rc;
            out = std::move(job->addrs);
            break;
        }
    }
    status(THookSocketReason::HR_ResolvingEnd, host + ":" + port);
    if (rc != 0 || out.empty()) {
        out.clear();
        SetError(kErrResolve, "Host not found: " + host + " (" +
                                  (rc != 0 ? ::gai_strerror(rc) : "no address") + ")");
        return false;
    }
    // With PreferIP4 and no fixed family, IPv4 addresses move ahead while keeping their order:
    // [v6a, v4a, v6b, v4b] becomes [v4a, v4b, v6a, v6b].
    if (family == AF_UNSPEC && PreferIP4)
        std::stable_partition(out.begin(), out.end(),
                              [](const sockaddr_storage& a) { return a.ss_family == AF_INET; });
    return true;
}

bool TBlockSocket::connectAddress(const sockaddr_storage& addr) {
    const int fd = fd_.load();
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), addressLength(addr)) == 0)
        return true;
    // EINPROGRESS means a connect on a non-blocking descriptor has started, and it is then
    // finished by waiting for writability.
    if (errno != EINPROGRESS) {
        setErrno(errno);
        return false;
    }
    if (!waitFor(fd, POLLOUT, ConnectionTimeout)) return false;
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err != 0) {
        setErrno(err);
        return false;
    }
    return true;
}

void TBlockSocket::Bind(const std::string& ip, const std::string& port) {
    ResetLastError();
    const std::string h = stripBrackets(ip);
    // "::0" is counted too, since resolve rewrites it to "::".
    const bool anyHost = h.empty() || h == cAnyHost || h == "::0" || h == "::";
    const bool anyPort = port.empty() || port == cAnyPort;
    // Nothing to bind: the descriptor's family is left to the first Connect.
    if (anyHost && anyPort && fd_.load() < 0) return;
    std::vector<sockaddr_storage> addrs;
    if (!resolve(ip, port, true, addrs)) {
        ExceptCheck();
        return;
    }
    // A descriptor made here takes the family of the first resolved address, so with PreferIP4 an
    // IPv4 address is chosen when one exists.
    if (fd_.load() < 0 && !makeSocket(addrs.front().ss_family)) {
        ExceptCheck();
        return;
    }
    // Only an address of the descriptor's own family can be bound; if none exists, the result is
    // EAFNOSUPPORT.
    const auto it = std::find_if(addrs.begin(), addrs.end(), [this](const sockaddr_storage& a) {
        return a.ss_family == family_;
    });
    if (it == addrs.end()) {
        setErrno(EAFNOSUPPORT);
    } else if (::bind(fd_.load(), reinterpret_cast<const sockaddr*>(&*it), addressLength(*it)) !=
               0) {
        setErrno(errno);
    } else {
        GetSins();
        status(THookSocketReason::HR_Bind, ip + ":" + port);
    }
    ExceptCheck();
}

void TBlockSocket::Connect(const std::string& ip, const std::string& port) {
    ResetLastError();
    std::vector<sockaddr_storage> addrs;
    if (!resolve(ip, port, false, addrs)) {
        ExceptCheck();
        return;
    }
    bool reached = false;
    if (fd_.load() >= 0) {
        // Made or bound already: only its own family will do.
        const auto it = std::find_if(addrs.begin(), addrs.end(), [this](const sockaddr_storage& a) {
            return a.ss_family == family_;
        });
        if (it == addrs.end())
            setErrno(EAFNOSUPPORT);
        else
            reached = connectAddress(*it);
    } else {
        // Each address gets a fresh descriptor of its own family, and they are tried in resolve's
        // order until one connects.
        for (const sockaddr_storage& a : addrs) {
            if (!makeSocket(a.ss_family)) break;
            if (connectAddress(a)) {
                reached = true;
                break;
            }
            // The error is saved and put back around closeDescriptor, so the one reported stays
            // the connect's.
            const int code = lastError_;
            const std::string desc = lastErrorDesc_;
            closeDescriptor();
            SetError(code, desc);
            // A stop or timeout ends the attempts instead of moving on to the next address.
            if (code == kErrStopped || code == kErrTimeout) break;
        }
    }
    if (reached) {
        GetSins();
        ResetLastError();
        status(THookSocketReason::HR_Connect, ip + ":" + port);
    } else if (fd_.load() >= 0 && lastError_ != kErrStopped) {
        const int code = lastError_;
        const std::string desc = lastErrorDesc_;
        closeDescriptor();
        SetError(code, desc);
    }
    ExceptCheck();
}

void TBlockSocket::GetSinLocal() {
    const int fd = fd_.load();
    if (fd < 0) return;
    socklen_t len = sizeof localSin_;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&localSin_), &len);
}

void TBlockSocket::GetSinRemote() {
    const int fd = fd_.load();
    if (fd < 0) return;
    sockaddr_storage sa{};
    socklen_t len = sizeof sa;
    // A failed getpeername leaves remoteSin_ as it was, for example as SetRemoteSin set it.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0) remoteSin_ = sa;
}

void TBlockSocket::GetSins() {
    GetSinLocal();
    GetSinRemote();
}

void TBlockSocket::SetRemoteSin(const std::string& ip, const std::string& port) {
    ResetLastError();
    std::vector<sockaddr_storage> addrs;
    // Only the first resolved address is kept, in the order set by PreferIP4.
    if (resolve(ip, port, false, addrs)) remoteSin_ = addrs.front();
    ExceptCheck();
}

std::string TBlockSocket::GetLocalSinIP() const {
    return addressText(localSin_);
}

std::string TBlockSocket::GetRemoteSinIP() const {
    return addressText(remoteSin_);
}

int TBlockSocket::GetLocalSinPort() const {
    return addressPort(localSin_);
}

int TBlockSocket::GetRemoteSinPort() const {
    return addressPort(remoteSin_);
}

std::string TBlockSocket::LocalName() {
    char buf[256] = {};
    // One byte is held back so the zeroed buffer always ends in a terminator, even if the name is
    // cut short.
    if (::gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

void TBlockSocket::ResolveNameToIP(const std::string& name, rtl::TStrings* ipList) {
    if (ipList) ipList->Clear();
    std::vector<sockaddr_storage> addrs;
    if (!resolve(name, "0", false, addrs)) {
        ExceptCheck();
        return;
    }
    std::vector<std::string> seen;
    for (const auto& a : addrs) {
        const std::string text = addressText(a);
        // Addresses with the same text are listed once, in the order of their first appearance.
        if (std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
        seen.push_back(text);
        if (ipList) ipList->Add(text);
    }
    ResetLastError();
}

std::string TBlockSocket::ResolveName(const std::string& name) {
    std::vector<sockaddr_storage> addrs;
    if (!resolve(name, "0", false, addrs)) {
        ExceptCheck();
        return {};
    }
    ResetLastError();
    return addressText(addrs.front());
}

std::string TBlockSocket::ResolveIPToName(const std::string& ip) {
    std::vector<sockaddr_storage> addrs;
    std::vector<sockaddr_storage> numeric;
    // A host that numericResolve does not accept as a numeric address is returned as it came.
    if (!numericResolve(stripBrackets(ip), "0", AF_UNSPEC, SOCK_STREAM, false, numeric) ||
        numeric.empty())
        return ip; // a name already
    // The reverse lookup also runs aside, bounded as forward lookups are.
    auto job = std::make_shared<Lookup>();
    const sockaddr_storage sa = numeric.front();
    std::thread([job, sa] {
        char host[NI_MAXHOST] = {};
        // NI_NAMEREQD makes an address with no name fail, so the address text is returned instead
        // of a numeric form.
        const int r = ::getnameinfo(reinterpret_cast<const sockaddr*>(&sa), addressLength(sa), host,
                                    sizeof host, nullptr, 0, NI_NAMEREQD);
        {
            std::lock_guard lock(job->m);
            job->rc = r;
            job->name = host;
            job->done = true;
        }
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(job->efd, &one, sizeof one);
    }).detach();
    for (;;) {
        // On timeout or stop, the address is returned and the thread finishes on its own.
        if (!waitFor(job->efd, POLLIN, ConnectionTimeout)) {
            ExceptCheck();
            return ip;
        }
        std::lock_guard lock(job->m);
        if (!job->done) continue;
        ResetLastError();
        return job->rc == 0 && !job->name.empty() ? job->name : ip;
    }
}

uint16_t TBlockSocket::ResolvePort(const std::string& port) {
    std::vector<sockaddr_storage> addrs;
    // A numeric port comes straight from getaddrinfo ("80" gives 80); a service name such as
    // "http" is looked up in the TCP services database, and an unknown one gives 0.
    if (!numericResolve(cAnyHost, port, AF_INET, SOCK_STREAM, true, addrs) || addrs.empty()) {
        servent entry{};
        servent* found = nullptr;
        char buf[1024];
        if (::getservbyname_r(port.c_str(), "tcp", &entry, buf, sizeof buf, &found) == 0 && found)
            return ntohs(static_cast<uint16_t>(found->s_port));
        return 0;
    }
    return static_cast<uint16_t>(addressPort(addrs.front()));
}

} // namespace net
