// Test tool: reads one JSON text from standard input and prints what the
// core makes of it.
//   json_probe value        compact text of the value tree
//   json_probe pretty       indented text of the value tree
//   json_probe canonical    canonical text, a newline, its SHA-256 digest
//   json_probe <Type>       reads that record type and prints its compact JSON
//   json_probe --paths <Type>  also prints the paths of keys no field takes
//   json_probe validate     reads a document, prints "ok" or the full check's message
//   json_probe issues       reads a document, prints its issue report as compact JSON
//   json_probe persisted LABEL  decodes a stored document text (wrapper or
//                           bare, LABEL naming it in messages) and prints its
//                           wrapper text
// On a reading failure it prints the exact message and exits with status 1.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "json/reader.h"
#include "json/writer.h"
#include "model/document_json.h"
#include "model/probe_registry.h"
#include "persist/validate.h"
#include "records/api.h"
#include "persist/persisted_document.h"
#include "schema/canonical.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: json_probe value|pretty|canonical|[--paths] <Type>\n", stderr);
    return 2;
  }
  std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  std::string_view mode = argv[1];
  bool paths = false;
  if (mode == "--paths" && argc >= 3) {
    paths = true;
    mode = argv[2];
  }
  if (mode == "value" || mode == "pretty" || mode == "canonical") {
    auto v = json::parse(input);
    if (!v) {
      std::cout << v.error().to_string() << "\n";
      return 1;
    }
    if (mode == "value") std::cout << json::to_compact(*v) << "\n";
    else if (mode == "pretty") std::cout << json::to_pretty(*v) << "\n";
    else std::cout << schema::canonical_json(*v) << "\n" << schema::canonical_sha256(*v) << "\n";
    return 0;
  }
  if (mode == "validate" || mode == "issues") {
    auto doc = records::from_json<model::Document>(input);
    if (!doc) {
      std::cout << doc.error().to_string() << "\n";
      return 1;
    }
    if (mode == "validate") {
      persist::Check r = persist::validate_document(*doc);
      std::cout << (r ? std::string("ok") : r.error()) << "\n";
      return r ? 0 : 1;
    }
    auto schema = schema::ContractSchema::load();
    if (!schema) {
      std::cout << schema.error() << "\n";
      return 1;
    }
    json::Array issues;
    for (const persist::ValidationIssue& issue : persist::validate_candidate_all(*doc, *schema))
      issues.push_back(persist::ValidationIssue::to_json(issue));
    std::cout << json::to_compact(json::Value(std::move(issues))) << "\n";
    return 0;
  }
  if (mode == "persisted" && argc >= 3) {
    auto document = persist::decode_persisted_document(input, argv[2]);
    if (!document) {
      std::cout << document.error() << "\n";
      return 1;
    }
    auto text = persist::serialize_persisted_document(*document);
    if (!text) {
      std::cout << text.error() << "\n";
      return 1;
    }
    std::cout << *text << "\n";
    return 0;
  }
  const records::ProbeEntry* entry = model::find_probe(mode);
  if (!entry) {
    std::fprintf(stderr, "json_probe: unknown type %.*s\n", static_cast<int>(mode.size()), mode.data());
    return 2;
  }
  auto r = entry->read_write(input, paths);
  if (!r) {
    std::cout << r.error() << "\n";
    return 1;
  }
  std::cout << *r << "\n";
  return 0;
}
