#include "records/path.h"

#include <vector>

namespace records {

std::string KeyPath::text() const {
  if (step == Step::Root) return ".";
  std::vector<const KeyPath*> chain;
  for (const KeyPath* p = this; p && p->step != Step::Root; p = p->parent) chain.push_back(p);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '.';
    switch ((*it)->step) {
      case Step::Key: out += (*it)->key; break;
      case Step::Index: out += std::to_string((*it)->index); break;
      case Step::Optional: out += '?'; break;
      case Step::Root: break;
    }
  }
  return out;
}

}  // namespace records
