// The server library alone, set up as the program sets it up (worker threads, no delay, kept-alive
// connections), answering GET /api/businesses with fixed bytes: what no frame on top of it can beat
// on this machine. bench/businesses_throughput.sh drives it beside the program.
//   quorvel_http_ceiling_server PORT   (0 picks a free port; the chosen one is printed)
#include <httplib.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quorvel_http_ceiling_server PORT\n", stderr);
        return 2;
    }
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(8); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000);
    const std::string body =
        R"([{"id":1,"name":"My Business","db_path":"/tmp/base/data/default/quorvel.db","is_active":true}])";
    server.Get("/api/businesses", [&body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/json");
    });
    int port = std::stoi(argv[1]);
    if (port == 0) port = server.bind_to_any_port("127.0.0.1");
    else if (!server.bind_to_port("127.0.0.1", port)) port = -1;
    if (port <= 0) return 1;
    std::printf("listening on %d\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
