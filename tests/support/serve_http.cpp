// serve_http: a loopback HTTP server for the command-line checks.
//   serve_http BODY_FILE [STATUS]
// Listens on a free port of 127.0.0.1, prints its base address
// ("http://127.0.0.1:PORT") on one line, then answers every request with the
// file's bytes and STATUS (default 200) and appends each request's path to
// BODY_FILE.requests, until its standard input closes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

#include "tests/support/loopback_http_server.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: serve_http BODY_FILE [STATUS]\n");
        return 2;
    }
    const std::string file = argv[1];
    const int status = argc > 2 ? std::atoi(argv[2]) : 200;
    std::mutex mu;
    TestServer server([&](const std::string& path) {
        std::lock_guard<std::mutex> lk(mu);
        std::ofstream(file + ".requests", std::ios::app) << path << "\n";
        std::ifstream in(file, std::ios::binary);
        std::stringstream body;
        body << in.rdbuf();
        return TestServer::Ok(body.str(), status);
    });
    std::printf("%s\n", server.Url("").c_str());
    std::fflush(stdout);
    char c;
    while (std::cin.get(c)) {
    }
    return 0;
}
