// A tiny HTTP server on 127.0.0.1 for tests of the code that talks HTTP: it
// listens on a free port, answers each request on its own thread of service,
// one connection at a time, and stops (joining that thread) when destroyed.
// loopback_tls_server.h makes the same server speak https.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

/// How the server talks over one accepted connection: plain TCP here; the
/// TLS server (loopback_tls_server.h) puts its own in its place.
class ServerConnection {
public:
    virtual ~ServerConnection() = default;
    /// The connection is ready for the request; false drops it.
    virtual bool Start(int /*fd*/) { return true; }
    virtual long Receive(int fd, char* buf, std::size_t n) { return ::recv(fd, buf, n, 0); }
    virtual long Send(int fd, const char* buf, std::size_t n) { return ::send(fd, buf, n, MSG_NOSIGNAL); }
    /// Bytes already received and decoded but not read yet.
    virtual bool Buffered() { return false; }
    virtual void End(int /*fd*/) {}
    /// The scheme of the server's addresses.
    virtual std::string Scheme() const { return "http"; }
};

// A tiny HTTP server: answers every request on 127.0.0.1 with what `reply`
// returns for the request path; "" as reply means: keep the connection open
// and never answer (until the server stops).
class TestServer {
public:
    explicit TestServer(std::function<std::string(const std::string& path)> reply,
                        std::unique_ptr<ServerConnection> connection = nullptr)
        : reply_(std::move(reply)),
          connection_(connection ? std::move(connection) : std::make_unique<ServerConnection>()) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0)
            throw std::runtime_error("test server cannot listen");
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        scheme_ = connection_->Scheme();
        thread_ = std::thread([this] { Loop(); });
    }
    ~TestServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string Url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }

    static std::string Ok(const std::string& body, int status = 200) {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    /// A redirect (302) to `location`.
    static std::string Redirect(const std::string& location) {
        return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

private:
    bool WaitReadable(int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!stop_)
            if (::poll(&p, 1, 20) > 0) return true;
        return false;
    }
    void Loop() {
        while (WaitReadable(fd_)) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            timeval limit{5, 0};  // a client that stops half-way cannot hold the server
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            if (!connection_->Start(c)) {
                ::close(c);
                continue;
            }
            std::string req;
            char buf[2048];
            while (req.find("\r\n\r\n") == std::string::npos && (connection_->Buffered() || WaitReadable(c))) {
                const long n = connection_->Receive(c, buf, sizeof buf);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            ++requests_;
            const size_t sp = req.find(' ');
            const std::string path = req.substr(sp + 1, req.find(' ', sp + 1) - sp - 1);
            const std::string answer = reply_(path);
            if (answer.empty()) {
                while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else {
                size_t done = 0;
                while (done < answer.size()) {
                    const long n = connection_->Send(c, answer.data() + done, answer.size() - done);
                    if (n <= 0) break;
                    done += static_cast<size_t>(n);
                }
            }
            connection_->End(c);
            ::close(c);
        }
    }
    std::function<std::string(const std::string&)> reply_;
    std::unique_ptr<ServerConnection> connection_;
    std::string scheme_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

/// A port on 127.0.0.1 that nothing listens on (bound, then closed again).
inline int ClosedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}
