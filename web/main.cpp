// tessary-web: the office's drawing database as a read-only catalogue in a
// browser.
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "web/catalogue_server.h"
#include "web/office_setup.h"
#include "web/office_tables.h"

namespace {

using namespace tessary;

constexpr int kExitUsage = 2;
constexpr int kExitCannotServe = 2;

constexpr const char* kHelp =
    "usage: tessary-web NAME [--config STATION.CFG] [--listen HOST:PORT]\n"
    "Serves the drawing database NAME (NAME.DDB, .NDX, .PDB) as a read-only\n"
    "catalogue in the browser: projects, drawings, searches, records, the\n"
    "drawings themselves and their thumbnails, and a JSON API under /api/.\n"
    "  --config FILE       the station configuration whose field labels the\n"
    "                      pages show; without it the station's own (TQ_CFG, or\n"
    "                      PM_STATION_ID.CFG), else the default labels\n"
    "  --listen HOST:PORT  the address to serve on, 127.0.0.1:8080 unless given;\n"
    "                      0.0.0.0:PORT serves the office network (see docs/web.md);\n"
    "                      port 0 takes any free port\n"
    "Drawing paths go through the drive map (TESSARY_DRIVES). One line per\n"
    "request goes to standard output.\n";

struct Options {
  std::string name;
  std::optional<std::string> config;
  web::ListenAddress listen;
};

std::optional<web::ListenAddress> parse_listen(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  web::ListenAddress address;
  address.host = std::string(text.substr(0, colon));
  const std::string_view port = text.substr(colon + 1);
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), address.port);
  if (error != std::errc{} || end != port.data() + port.size() || address.port < 0 || address.port > 65535) {
    return std::nullopt;
  }
  return address;
}

int usage_error(const std::string& problem) {
  std::fprintf(stderr, "tessary-web: %s\n%s", problem.c_str(), kHelp);
  return kExitUsage;
}

// nullopt after the help or a usage error; `status` is then the exit status.
std::optional<Options> parse_options(const std::vector<std::string>& words, int& status) {
  Options options;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--help" || word == "-h") {
      std::fputs(kHelp, stdout);
      status = 0;
      return std::nullopt;
    }
    if (word == "--config" || word == "--listen") {
      if (i + 1 == words.size()) {
        status = usage_error(word + " needs a value");
        return std::nullopt;
      }
      const std::string& value = words[++i];
      if (word == "--config") {
        options.config = value;
      } else if (const auto address = parse_listen(value)) {
        options.listen = *address;
      } else {
        status = usage_error("--listen takes HOST:PORT, e.g. 127.0.0.1:8080");
        return std::nullopt;
      }
    } else if (word.starts_with("-")) {
      status = usage_error("unknown option " + word);
      return std::nullopt;
    } else {
      names.push_back(word);
    }
  }
  if (names.size() != 1) {
    status = usage_error("give the drawing database NAME");
    return std::nullopt;
  }
  options.name = names[0];
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const std::optional<Options> options = parse_options(std::vector<std::string>(argv + 1, argv + argc), status);
  if (!options) return status;

  web::OfficeSetup setup;
  std::string error;
  if (!web::load_office_setup(options->name, options->config, setup, error)) {
    std::fprintf(stderr, "tessary-web: %s\n", error.c_str());
    return kExitCannotServe;
  }
  if (!web::OfficeTables::open(setup.database, error)) {
    std::fprintf(stderr, "tessary-web: the drawing database cannot be opened: %s\n", error.c_str());
    return kExitCannotServe;
  }

  // SIGINT and SIGTERM end the server from a thread of their own.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  web::CatalogueServer server(setup);
  const int port = server.bind(options->listen);
  if (port < 0) {
    std::fprintf(stderr, "tessary-web: cannot listen on %s:%d\n", options->listen.host.c_str(), options->listen.port);
    return kExitCannotServe;
  }
  std::printf("tessary-web: serving %s on http://%s:%d/\n", setup.database.string().c_str(),
              options->listen.host.c_str(), port);
  std::fflush(stdout);

  std::thread stopper([&] {
    int received = 0;
    sigwait(&stop_signals, &received);
    server.stop();
  });
  server.serve();
  // The server may have ended by itself: wake the waiting thread.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}
