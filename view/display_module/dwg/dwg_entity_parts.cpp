// Decoding a large entity section in parts on several threads.
//
// A section qualifies when its records run unbroken from its start to its
// end (no JUMP, no bad length). It is cut before records that end any open
// INSERT/POLYLINE sequence, so each part decodes on its own as the whole
// would; the parts are then joined in order. Where any record of the
// section does not become what its type says (a damaged record, a stray
// VERTEX), the parts are dropped and the section is read in one run, so
// the result is always that of the single run.
#include <algorithm>
#include <system_error>
#include <thread>

#include "view/display_module/dwg/dwg_entity_reader.h"
#include "view/display_module/dwg/dwg_entity_reserve.h"
#include "view/display_module/dwg/dwg_warnings.h"
#include "view/display_module/dwg/model_memory.h"

namespace tessary::dwg {
namespace {

constexpr std::size_t parallel_section_least_bytes = 1024u * 1024u;
constexpr std::size_t most_parts = 4;
constexpr std::uint8_t type_jump = 18;

// Types whose entity ends an open INSERT or POLYLINE sequence.
bool ends_sequences(std::uint8_t type) {
  switch (static_cast<EntityType>(type)) {
    case EntityType::line: case EntityType::point: case EntityType::circle: case EntityType::shape:
    case EntityType::text: case EntityType::arc: case EntityType::trace: case EntityType::solid:
    case EntityType::insert: case EntityType::attribute_definition: case EntityType::polyline:
    case EntityType::line3d: case EntityType::face3d: case EntityType::dimension: case EntityType::viewport:
      return true;
    default:
      return false;
  }
}

struct SectionPlan {
  RecordCounts counts{};                  // the whole section
  std::vector<std::size_t> part_starts;   // file offsets, the first the section start
  std::vector<RecordCounts> part_counts;  // each part's
  bool unbroken = false;
};

SectionPlan plan_section(std::span<const std::uint8_t> file, const SectionRange& section, std::size_t crc_size,
                         std::size_t parts) {
  SectionPlan plan;
  const std::size_t share = (section.end - section.start) / parts;
  plan.part_starts.reserve(parts);
  plan.part_counts.reserve(parts);
  plan.part_starts.push_back(section.start);
  plan.part_counts.emplace_back();
  RecordCounts* counts = &plan.part_counts.back();
  std::size_t next_cut = section.start + share;
  std::size_t position = section.start;
  while (position < section.end) {
    if (section.end - position < 4) return plan;
    const std::uint8_t type = file[position];
    const std::size_t length = static_cast<std::size_t>(file[position + 2] | (file[position + 3] << 8));
    if (length < 4 + crc_size || length > section.end - position || type == type_jump) return plan;
    if (position >= next_cut && ends_sequences(type)) {
      plan.part_starts.push_back(position);
      plan.part_counts.emplace_back();
      counts = &plan.part_counts.back();
      next_cut = plan.part_starts.size() < parts ? section.start + share * plan.part_starts.size() : section.end;
    }
    if (type < counts->size()) ++(*counts)[type];
    position += length;
  }
  for (const RecordCounts& part : plan.part_counts)
    for (std::size_t type = 0; type < part.size(); ++type) plan.counts[type] += part[type];
  plan.unbroken = true;
  return plan;
}

// Whether the decoded parts hold one entity for every entity record and
// one vertex for every VERTEX record.
bool all_records_decoded(const SectionPlan& plan, const std::vector<EntityList>& lists) {
  std::size_t entities = 0;
  std::size_t vertices = 0;
  std::size_t lines = 0;
  for (const EntityList& list : lists) {
    entities += list.entities.size();
    vertices += list.vertices.size();
    lines += list.lines.size();
  }
  if (entities != entity_count_of(plan.counts) || vertices != count_of(plan.counts, EntityType::vertex) ||
      lines != count_of(plan.counts, EntityType::line) + count_of(plan.counts, EntityType::line3d))
    return false;
  // A POLYLINE without vertices keeps first vertex 0 unless it opened a
  // sequence, where the single run gives it the vertex count so far. In a
  // later part the two cannot be told apart.
  for (std::size_t part = 1; part < lists.size(); ++part)
    for (const Polyline& polyline : lists[part].polylines)
      if (polyline.vertex_count == 0 && polyline.first_vertex == 0) return false;
  return true;
}

template <class T>
void append_moved(std::vector<T>& to, std::vector<T>& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  from = {};
}

// Where each part's payloads start in the joined vectors.
struct PartBases {
  std::array<std::uint32_t, 32> by_type{};  // index base for an entity of that type
  std::uint32_t extrusions = 0;
  std::uint32_t vertices = 0;
};

std::vector<PartBases> part_bases(const std::vector<EntityList>& lists) {
  std::vector<PartBases> bases(lists.size());
  PartBases next;
  for (std::size_t part = 0; part < lists.size(); ++part) {
    bases[part] = next;
    const EntityList& list = lists[part];
    auto grow = [&](EntityType type, std::size_t count) {
      next.by_type[static_cast<std::size_t>(type)] += static_cast<std::uint32_t>(count);
    };
    grow(EntityType::line, list.lines.size());
    grow(EntityType::point, list.points.size());
    grow(EntityType::circle, list.circles.size());
    grow(EntityType::arc, list.arcs.size());
    grow(EntityType::trace, list.quads.size());
    grow(EntityType::shape, list.shapes.size());
    grow(EntityType::text, list.texts.size());
    grow(EntityType::attribute_definition, list.attribute_definitions.size());
    grow(EntityType::attribute, list.attributes.size());
    grow(EntityType::insert, list.inserts.size());
    grow(EntityType::polyline, list.polylines.size());
    grow(EntityType::face3d, list.faces.size());
    grow(EntityType::dimension, list.dimensions.size());
    grow(EntityType::viewport, list.viewports.size());
    next.extrusions += static_cast<std::uint32_t>(list.extrusions.size());
    next.vertices += static_cast<std::uint32_t>(list.vertices.size());
  }
  // Types sharing a vector share its base.
  for (PartBases& base : bases) {
    base.by_type[static_cast<std::size_t>(EntityType::line3d)] = base.by_type[static_cast<std::size_t>(EntityType::line)];
    base.by_type[static_cast<std::size_t>(EntityType::solid)] = base.by_type[static_cast<std::size_t>(EntityType::trace)];
  }
  return bases;
}

// Joins the parts after the first into `lists[0]`, each vector on its own
// thread where one can be had.
void join_parts(std::vector<EntityList>& lists) {
  const std::vector<PartBases> bases = part_bases(lists);
  EntityList& whole = lists[0];
  auto join_entities = [&] {
    for (std::size_t part = 1; part < lists.size(); ++part) {
      const PartBases& base = bases[part];
      for (Entity entity : lists[part].entities) {
        entity.index += base.by_type[static_cast<std::size_t>(entity.type) & 31];
        if (entity.extrusion != no_extrusion) entity.extrusion += base.extrusions;
        whole.entities.push_back(entity);
      }
      lists[part].entities = {};
    }
  };
  auto join_geometry = [&] {
    for (std::size_t part = 1; part < lists.size(); ++part) {
      EntityList& list = lists[part];
      append_moved(whole.lines, list.lines);
      append_moved(whole.points, list.points);
      append_moved(whole.circles, list.circles);
      append_moved(whole.arcs, list.arcs);
      append_moved(whole.quads, list.quads);
      append_moved(whole.faces, list.faces);
    }
  };
  auto join_polylines = [&] {
    for (std::size_t part = 1; part < lists.size(); ++part) {
      EntityList& list = lists[part];
      for (Polyline polyline : list.polylines) {
        polyline.first_vertex += bases[part].vertices;
        whole.polylines.push_back(polyline);
      }
      list.polylines = {};
      append_moved(whole.vertices, list.vertices);
    }
  };
  auto join_rest = [&] {
    for (std::size_t part = 1; part < lists.size(); ++part) {
      EntityList& list = lists[part];
      append_moved(whole.shapes, list.shapes);
      append_moved(whole.texts, list.texts);
      append_moved(whole.attribute_definitions, list.attribute_definitions);
      append_moved(whole.attributes, list.attributes);
      append_moved(whole.inserts, list.inserts);
      append_moved(whole.dimensions, list.dimensions);
      append_moved(whole.viewports, list.viewports);
      append_moved(whole.extrusions, list.extrusions);
    }
  };
  std::vector<std::thread> helpers;
  auto start = [&](auto& job) {
    try {
      helpers.emplace_back(job);
    } catch (const std::system_error&) {
      job();
    }
  };
  start(join_entities);
  start(join_geometry);
  start(join_polylines);
  join_rest();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace

bool EntityRunReader::read_entity_section_in_parts(EntityList& list) {
  const SectionRange& section = sections_.entities;
  if (section.end - section.start < parallel_section_least_bytes || !list.entities.empty()) return false;
  const std::size_t parts = std::min<std::size_t>(most_parts, std::thread::hardware_concurrency());
  if (parts < 2) return false;
  const std::size_t crc_size = version_ == Version::ac1009 ? 2 : 0;
  const SectionPlan plan = plan_section(file_, section, crc_size, parts);
  if (!plan.unbroken || plan.part_starts.size() < 2) return false;
  // The budget a single run would apply is far off for an unbroken section
  // read once; the parts check their own.
  const std::size_t count = plan.part_starts.size();
  std::vector<EntityList> lists(count);
  std::vector<std::vector<std::string>> warnings(count);
  // The joined list is the first part's, sized for the whole section.
  reserve_for_counts(plan.counts, section.end - section.start, lists[0]);
  if (lists[0].entities.capacity() < entity_count_of(plan.counts)) return false;

  auto decode = [&](std::size_t part) {
    EntitySections part_sections = sections_;
    part_sections.entities.start = plan.part_starts[part];
    part_sections.entities.end = part + 1 < count ? plan.part_starts[part + 1] : section.end;
    if (part != 0) {
      reserve_for_counts(plan.part_counts[part], part_sections.entities.end - part_sections.entities.start,
                         lists[part]);
    }
    EntityRunReader reader(file_, version_, part_sections, warnings[part], check_checksums_);
    reader.read_run(part_sections.entities.start, RunKind::entity_section, lists[part], nullptr, nullptr);
  };
  {
    // While the parts decode, the kernel supplies the pages the other parts
    // will be joined into, past what the first part fills itself.
    std::vector<std::span<std::byte>> join_storage = large_storage(lists[0]);
    for (std::span<std::byte>& storage : join_storage) storage = storage.subspan(storage.size() / count);
    const PageFiller pages(std::move(join_storage));
    std::vector<std::thread> threads;
    bool started = true;
    for (std::size_t part = 1; part < count; ++part) {
      try {
        threads.emplace_back(decode, part);
      } catch (const std::system_error&) {
        started = false;
        break;
      }
    }
    if (started) decode(0);
    for (std::thread& thread : threads) thread.join();
    if (!started || !all_records_decoded(plan, lists)) return false;
    join_parts(lists);
  }
  list = std::move(lists[0]);
  consumed_ += section.end - section.start;
  // A part that listed more than it kept ends with the mark, which then
  // lands where the whole run's list would be full as well.
  for (const auto& part_warnings : warnings)
    for (const std::string& warning : part_warnings) add_warning(warnings_, warning);
  return true;
}

}  // namespace tessary::dwg
