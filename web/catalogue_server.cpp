#include "web/catalogue_server.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <semaphore>
#include <thread>

#include "search/search_words.h"
#include "search/table_cursor.h"
#include "view/display_module/dwg/dxf_writer.h"
#include "view/fast_raster_database.h"
#include "view/fast_view_files.h"
#include "web/catalogue.h"
#include "web/catalogue_search.h"
#include "web/display_text.h"
#include "web/drawing_files.h"
#include "web/drawing_pictures.h"
#include "web/html_pages.h"
#include "web/json_answers.h"
#include "web/page_template.h"
#include "web/record_detail.h"

namespace tessary::web {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json";
constexpr std::size_t kLargestDrawingBytes = std::size_t{64} << 20;
constexpr std::size_t kLargestFastViewBytes = std::size_t{8} << 20;
constexpr int kServerThreads = 64;

// An answer that is not a page of the catalogue: a status and its text.
struct Refusal {
  int status = 404;
  std::string message;
};

std::optional<std::int32_t> record_number(const std::string& text) {
  std::int32_t value = 0;
  if (text.empty() || text.size() > 9) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

const std::string* parameter(const httplib::Request& request, const char* name) {
  const auto found = request.params.find(name);
  return found == request.params.end() ? nullptr : &found->second;
}

std::string office_name(const std::filesystem::path& database) { return database.filename().string(); }

}  // namespace

class CatalogueServer::Routes {
 public:
  explicit Routes(const OfficeSetup& setup)
      : setup_(setup),
        files_(setup.paths),
        searches_(std::clamp<std::ptrdiff_t>(std::thread::hardware_concurrency(), 1, 64)) {}

  void install(httplib::Server& server);

 private:
  PageFrame frame(const httplib::Request& request) const;
  void refuse(const httplib::Request& request, httplib::Response& response, const Refusal& refusal, bool api) const;
  template <typename Answer>
  void answer(const httplib::Request& request, httplib::Response& response, bool api, Answer&& work);

  void office(const httplib::Request& request, httplib::Response& response, bool api);
  void project(const httplib::Request& request, httplib::Response& response, bool api);
  void search(const httplib::Request& request, httplib::Response& response, bool api);
  void record(const httplib::Request& request, httplib::Response& response, bool api);
  void drawing_view(const httplib::Request& request, httplib::Response& response, bool api);
  void drawing_file(const httplib::Request& request, httplib::Response& response, const std::string& kind);
  void thumbnail(const httplib::Request& request, httplib::Response& response);
  void fast_view(const httplib::Request& request, httplib::Response& response);
  void static_file(const httplib::Request& request, httplib::Response& response);

  const OfficeSetup& setup_;
  DrawingFiles files_;
  // Searches read a whole field of every row: as many at once as there are
  // processors, so that a crowd of them cannot fill the memory.
  std::counting_semaphore<64> searches_;
};

PageFrame CatalogueServer::Routes::frame(const httplib::Request& request) const {
  PageFrame frame;
  frame.office = office_name(setup_.database);
  frame.labels = &setup_.labels;
  if (const std::string* kind = parameter(request, "kind"); kind != nullptr && *kind == "soft") frame.kind = SearchKind::soft;
  if (const std::string* field = parameter(request, "field")) {
    int value = 0;
    const auto [end, error] = std::from_chars(field->data(), field->data() + field->size(), value);
    if (error == std::errc{} && end == field->data() + field->size()) frame.field = value;
  }
  if (const std::string* query = parameter(request, "q")) {
    frame.query = display_text(stored_text(*query).substr(0, search::kSearchTextLength));
  }
  return frame;
}

void CatalogueServer::Routes::refuse(const httplib::Request& request, httplib::Response& response,
                                     const Refusal& refusal, bool api) const {
  response.status = refusal.status;
  if (api) {
    response.set_content(json_text(error_json(refusal.status, refusal.message)), kJson);
  } else {
    const char* heading = refusal.status == 404 ? "Not found" : refusal.status == 400 ? "Bad request" : "Not available";
    response.set_content(message_html(frame(request), heading, refusal.message), kHtml);
  }
}

template <typename Answer>
void CatalogueServer::Routes::answer(const httplib::Request& request, httplib::Response& response, bool api,
                                     Answer&& work) {
  response.set_header("Cache-Control", "no-cache");
  const auto started = std::chrono::steady_clock::now();
  // How long the answer took to make, for the browser's tools and the log.
  struct Timing {
    httplib::Response& response;
    std::chrono::steady_clock::time_point started;
    ~Timing() {
      const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
      char text[48];
      std::snprintf(text, sizeof text, "app;dur=%.1f", spent.count());
      response.set_header("Server-Timing", text);
    }
  } timing{response, started};
  try {
    // Every request opens the tables afresh, as a station starting up would:
    // nothing it shows was cached before the request came.
    std::string error;
    const std::unique_ptr<OfficeTables> tables = OfficeTables::open(setup_.database, error);
    if (!tables) throw std::runtime_error("the drawing database cannot be opened: " + error);
    std::optional<Refusal> refusal = work(*tables);
    if (refusal) refuse(request, response, *refusal, api);
  } catch (const search::TableScanError& failure) {
    refuse(request, response, {503, std::string("the database could not be read: ") + failure.what()}, api);
  } catch (const std::runtime_error& failure) {
    refuse(request, response, {503, failure.what()}, api);
  }
}

void CatalogueServer::Routes::office(const httplib::Request& request, httplib::Response& response, bool api) {
  answer(request, response, api, [&](OfficeTables& tables) -> std::optional<Refusal> {
    const std::vector<ProjectSummary> projects = list_projects(tables);
    if (api) {
      response.set_content(json_text(office_json(office_name(setup_.database), projects)), kJson);
    } else {
      response.set_content(office_html(frame(request), projects), kHtml);
    }
    return std::nullopt;
  });
}

void CatalogueServer::Routes::project(const httplib::Request& request, httplib::Response& response, bool api) {
  answer(request, response, api, [&](OfficeTables& tables) -> std::optional<Refusal> {
    const std::string* code = parameter(request, "code");
    if (code == nullptr || code->empty()) return Refusal{400, "code names the project"};
    int page = 0;
    if (const std::string* number = parameter(request, "page")) {
      const auto [end, error] = std::from_chars(number->data(), number->data() + number->size(), page);
      if (error != std::errc{} || end != number->data() + number->size() || page < 0 || page > 1'000'000) {
        return Refusal{400, "page must be a page number from 0"};
      }
    }
    const ProjectPage found = project_page(tables, stored_text(code->substr(0, 8)), page);
    if (api) {
      response.set_content(json_text(project_json(found)), kJson);
    } else {
      response.set_content(project_html(frame(request), found), kHtml);
    }
    return std::nullopt;
  });
}

void CatalogueServer::Routes::search(const httplib::Request& request, httplib::Response& response, bool api) {
  answer(request, response, api, [&](OfficeTables& tables) -> std::optional<Refusal> {
    std::string problem;
    const std::optional<SearchQuery> query =
        parse_search_query(parameter(request, "kind"), parameter(request, "field"), parameter(request, "q"),
                           parameter(request, "from"), problem);
    if (!query) return Refusal{400, problem};
    searches_.acquire();
    struct Release {
      std::counting_semaphore<64>& semaphore;
      ~Release() { semaphore.release(); }
    } release{searches_};
    const SearchAnswer found = run_search(tables, *query, setup_.labels);
    if (api) {
      response.set_content(json_text(search_json(found)), kJson);
    } else {
      response.set_content(search_html(frame(request), found), kHtml);
    }
    return std::nullopt;
  });
}

void CatalogueServer::Routes::record(const httplib::Request& request, httplib::Response& response, bool api) {
  answer(request, response, api, [&](OfficeTables& tables) -> std::optional<Refusal> {
    const std::optional<std::int32_t> number = record_number(request.matches[1]);
    if (!number) return Refusal{404, "no such record"};
    const std::optional<RecordDetail> detail = collect_record(tables, files_, setup_.database, *number);
    if (!detail) return Refusal{404, "record " + std::to_string(*number) + " is not in the database (deleted, or never there)"};
    if (api) {
      response.set_content(json_text(record_json(*detail, setup_.labels)), kJson);
    } else {
      response.set_content(record_html(frame(request), *detail), kHtml);
    }
    return std::nullopt;
  });
}

void CatalogueServer::Routes::drawing_view(const httplib::Request& request, httplib::Response& response, bool api) {
  answer(request, response, api, [&](OfficeTables& tables) -> std::optional<Refusal> {
    const std::optional<std::int32_t> number = record_number(request.matches[1]);
    if (!number) return Refusal{404, "no such record"};
    const std::optional<RecordDetail> detail = collect_record(tables, files_, setup_.database, *number);
    if (!detail) return Refusal{404, "record " + std::to_string(*number) + " is not in the database (deleted, or never there)"};
    const std::optional<std::filesystem::path> host = files_.host_file(detail->record, detail->project, ".DWG");
    if (!host) {
      if (api) return Refusal{404, "the drawing file is not there"};
      response.set_content(drawing_html(frame(request), *detail, nullptr, "the drawing file is not there"), kHtml);
      return std::nullopt;
    }
    const DrawingRead read = read_drawing(*host, setup_.display);
    if (!read.drawing) {
      if (api) return Refusal{422, "the drawing cannot be read: " + read.problem};
      response.set_content(drawing_html(frame(request), *detail, nullptr, read.problem), kHtml);
      return std::nullopt;
    }
    const drawing::SvgDrawing svg = drawing_svg(*read.drawing, *host, setup_.paths, setup_.display);
    if (api) {
      response.set_content(json_text(drawing_json(*number, svg)), kJson);
    } else {
      response.set_content(drawing_html(frame(request), *detail, &svg, {}), kHtml);
    }
    return std::nullopt;
  });
}

void CatalogueServer::Routes::drawing_file(const httplib::Request& request, httplib::Response& response,
                                           const std::string& kind) {
  answer(request, response, false, [&](OfficeTables& tables) -> std::optional<Refusal> {
    const std::optional<std::int32_t> number = record_number(request.matches[1]);
    if (!number) return Refusal{404, "no such record"};
    const std::optional<RecordAndProject> found = record_and_project(tables, *number);
    if (!found) return Refusal{404, "record " + std::to_string(*number) + " is not in the database"};
    const std::optional<std::filesystem::path> host = files_.host_file(found->record, found->project, ".DWG");
    if (!host) return Refusal{404, "the drawing file is not there"};
    const std::string file_name = trimmed(found->record.drawing_name);
    auto attach = [&](const std::string& extension) {
      response.set_header("Content-Disposition", "attachment; filename=\"" + query_escape(file_name) + extension + "\"");
    };
    if (kind == "dwg") {
      const auto bytes = read_whole_file(*host, kLargestDrawingBytes);
      if (!bytes) return Refusal{404, "the drawing file cannot be read"};
      attach(".DWG");
      response.set_content(std::string(bytes->begin(), bytes->end()), "application/acad");
      return std::nullopt;
    }
    const DrawingRead read = read_drawing(*host, setup_.display);
    if (!read.drawing) return Refusal{422, "the drawing cannot be read: " + read.problem};
    if (kind == "svg") {
      response.set_content(drawing_svg(*read.drawing, *host, setup_.paths, setup_.display).document, "image/svg+xml");
    } else if (kind == "dxf") {
      attach(".DXF");
      response.set_content(dwg::write_dxf(*read.drawing), "image/vnd.dxf");
    } else if (kind == "pdf") {
      const std::optional<std::string> pdf =
          drawing_pdf(*read.drawing, *host, file_name, setup_.paths, setup_.display);
      if (!pdf) return Refusal{503, "the PDF could not be made"};
      attach(".PDF");
      response.set_content(*pdf, "application/pdf");
    } else {
      const std::optional<std::string> plot = drawing_hpgl(*read.drawing, *host, setup_.paths, setup_.display);
      if (!plot) return Refusal{503, "the plot could not be made"};
      attach(".PLT");
      response.set_content(*plot, "application/vnd.hp-hpgl");
    }
    return std::nullopt;
  });
}

void CatalogueServer::Routes::thumbnail(const httplib::Request& request, httplib::Response& response) {
  answer(request, response, false, [&](OfficeTables& tables) -> std::optional<Refusal> {
    const std::optional<std::int32_t> number = record_number(request.matches[1]);
    if (!number) return Refusal{404, "no such record"};
    const std::optional<RecordAndProject> found = record_and_project(tables, *number);
    if (!found) return Refusal{404, "record " + std::to_string(*number) + " is not in the database"};
    if (const auto wallet = files_.host_file(found->record, found->project, view::fast_view_extension(0))) {
      if (const auto bytes = read_whole_file(*wallet, kLargestFastViewBytes)) {
        if (const auto png = fast_view_png(*bytes)) {
          response.set_content(std::string(png->begin(), png->end()), "image/png");
          return std::nullopt;
        }
      }
    }
    const std::optional<std::filesystem::path> host = files_.host_file(found->record, found->project, ".DWG");
    if (!host) return Refusal{404, "no wallet image and no drawing file"};
    const DrawingRead read = read_drawing(*host, setup_.display);
    if (!read.drawing) return Refusal{404, "no wallet image, and the drawing cannot be read: " + read.problem};
    const std::vector<std::uint8_t> png = drawn_thumbnail_png(*read.drawing, *host, setup_.paths, setup_.display);
    if (png.empty()) return Refusal{503, "the thumbnail could not be made"};
    response.set_content(std::string(png.begin(), png.end()), "image/png");
    return std::nullopt;
  });
}

void CatalogueServer::Routes::fast_view(const httplib::Request& request, httplib::Response& response) {
  answer(request, response, false, [&](OfficeTables& tables) -> std::optional<Refusal> {
    const std::optional<std::int32_t> number = record_number(request.matches[1]);
    int entry = -1;
    const std::string entry_text = request.matches[2];
    std::from_chars(entry_text.data(), entry_text.data() + entry_text.size(), entry);
    if (!number || entry < 0 || entry >= view::kViewEntryCount) return Refusal{404, "no such snapshot"};
    const std::optional<RecordAndProject> found = record_and_project(tables, *number);
    if (!found) return Refusal{404, "record " + std::to_string(*number) + " is not in the database"};
    const auto file = files_.host_file(found->record, found->project, view::fast_view_extension(entry));
    if (!file) return Refusal{404, "no such snapshot"};
    const auto bytes = read_whole_file(*file, kLargestFastViewBytes);
    const auto png = bytes ? fast_view_png(*bytes) : std::nullopt;
    if (!png) return Refusal{422, "the snapshot is not a Fast View image that can be shown"};
    response.set_content(std::string(png->begin(), png->end()), "image/png");
    return std::nullopt;
  });
}

void CatalogueServer::Routes::static_file(const httplib::Request& request, httplib::Response& response) {
  const std::string name = request.matches[1];
  const std::string_view* text = template_file(name);
  if (text == nullptr || !(name.ends_with(".css") || name.ends_with(".js"))) {
    refuse(request, response, {404, "no such file"}, false);
    return;
  }
  response.set_content(std::string(*text), name.ends_with(".css") ? "text/css; charset=utf-8" : "text/javascript; charset=utf-8");
}

void CatalogueServer::Routes::install(httplib::Server& server) {
  using httplib::Request;
  using httplib::Response;
  for (const bool api : {false, true}) {
    const std::string prefix = api ? "/api" : "";
    server.Get(api ? "/api/office" : "/", [this, api](const Request& q, Response& r) { office(q, r, api); });
    server.Get(prefix + "/project", [this, api](const Request& q, Response& r) { project(q, r, api); });
    server.Get(prefix + "/search", [this, api](const Request& q, Response& r) { search(q, r, api); });
    server.Get(prefix + R"(/record/([^/]+))", [this, api](const Request& q, Response& r) { record(q, r, api); });
    server.Get(prefix + R"(/record/([^/]+)/drawing)", [this, api](const Request& q, Response& r) { drawing_view(q, r, api); });
  }
  server.Get(R"(/record/([^/]+)/drawing\.(dwg|dxf|plt|pdf|svg))",
             [this](const Request& q, Response& r) { drawing_file(q, r, q.matches[2]); });
  server.Get(R"(/record/([^/]+)/thumbnail\.png)", [this](const Request& q, Response& r) { thumbnail(q, r); });
  server.Get(R"(/record/([^/]+)/view/([0-9]{1,2})\.png)", [this](const Request& q, Response& r) { fast_view(q, r); });
  server.Get(R"(/static/([a-z_]+\.(css|js)))", [this](const Request& q, Response& r) { static_file(q, r); });

  server.set_error_handler([this](const Request& q, Response& r) {
    if (!r.body.empty()) return;
    const bool api = q.path.starts_with("/api/");
    const std::string message = r.status == 404 ? "no such page" : "the request could not be served";
    refuse(q, r, {r.status, message}, api);
  });
  server.set_exception_handler([this](const Request& q, Response& r, std::exception_ptr) {
    refuse(q, r, {500, "the request failed inside the server"}, q.path.starts_with("/api/"));
  });
  server.set_logger([](const Request& q, const Response& r) {
    // Control and non-ASCII bytes of the path are escaped: a line stays one
    // line of plain text.
    std::string target;
    for (const char c : q.path) {
      const auto byte = static_cast<unsigned char>(c);
      target += byte < 0x20 || byte >= 0x7f ? query_escape(std::string_view(&c, 1)) : std::string(1, c);
    }
    if (!q.params.empty()) {
      target += '?';
      bool first = true;
      for (const auto& [name, value] : q.params) {
        target += (first ? "" : "&") + query_escape(name) + "=" + query_escape(value.substr(0, 80));
        first = false;
      }
    }
    const std::string timing = r.get_header_value("Server-Timing");
    const std::string milliseconds = timing.starts_with("app;dur=") ? timing.substr(8) + " ms" : "-";
    std::printf("%s %s %s %d %zu %s\n", q.remote_addr.c_str(), q.method.c_str(), target.substr(0, 300).c_str(),
                r.status, r.body.size(), milliseconds.c_str());
    std::fflush(stdout);
  });
}

CatalogueServer::CatalogueServer(const OfficeSetup& setup)
    : server_(std::make_unique<httplib::Server>()), routes_(std::make_unique<Routes>(setup)) {
  server_->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  // A client that never finishes its request is dropped after these.
  server_->set_read_timeout(5, 0);
  server_->set_write_timeout(10, 0);
  server_->set_keep_alive_timeout(5);
  server_->set_keep_alive_max_count(1000);
  server_->set_payload_max_length(16 * 1024);
  // The head and the body of an answer go out in separate writes: without
  // this the second waits for the client's delayed acknowledgement (40 ms).
  server_->set_tcp_nodelay(true);
  routes_->install(*server_);
}

CatalogueServer::~CatalogueServer() = default;

int CatalogueServer::bind(const ListenAddress& address) {
  if (address.port == 0) return server_->bind_to_any_port(address.host);
  return server_->bind_to_port(address.host, address.port) ? address.port : -1;
}

void CatalogueServer::serve() { server_->listen_after_bind(); }

void CatalogueServer::stop() { server_->stop(); }

}  // namespace tessary::web
