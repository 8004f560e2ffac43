// The HTTP server of the catalogue: the routes of the pages, the JSON API,
// the pictures and the downloads, over the office's tables and files. It
// only reads; one log line per request goes to standard output.
#pragma once

#include <memory>
#include <string>

#include "web/office_setup.h"
#include "web/office_tables.h"

namespace httplib {
class Server;
}

namespace tessary::web {

struct ListenAddress {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port
};

class CatalogueServer {
 public:
  // `setup` must outlive the server.
  explicit CatalogueServer(const OfficeSetup& setup);
  ~CatalogueServer();
  CatalogueServer(const CatalogueServer&) = delete;
  CatalogueServer& operator=(const CatalogueServer&) = delete;

  // Binds the address: the port bound, or -1 when it cannot be bound.
  int bind(const ListenAddress& address);
  // Serves until stop() (from another thread).
  void serve();
  void stop();

 private:
  class Routes;
  std::unique_ptr<httplib::Server> server_;
  std::unique_ptr<Routes> routes_;
};

}  // namespace tessary::web
