#pragma once
// An independent string-rewriting completer for judging the reasoner: words
// are single characters, the order is shortlex on character codes, every
// pair of rules (a rule with itself included) is overlapped, and the rules
// are kept inter-reduced. It gives up after a fixed number of steps.

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Reference {

using Rule = std::pair<std::string, std::string>;

inline bool Greater(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() > b.size();
  return a > b;
}

class Completer {
 public:
  // False when the step budget ran out before the rules came to rest.
  bool Complete(const std::vector<Rule>& equations, int budget = 4000) {
    std::deque<Rule> pending(equations.begin(), equations.end());
    while (budget-- > 0) {
      if (pending.empty()) {
        for (const Rule& p : CriticalPairs()) pending.push_back(p);
        if (pending.empty()) return true;
      }
      Rule e = pending.front();
      pending.pop_front();
      std::string s = Normal(e.first), t = Normal(e.second);
      if (s == t) continue;
      if (!Greater(s, t)) std::swap(s, t);
      // Rules made reducible by the new one go back to the equations.
      std::vector<Rule> kept;
      for (const Rule& r : rules_) {
        if (r.first.find(s) != std::string::npos) {
          pending.push_back(r);
        } else {
          kept.push_back(r);
        }
      }
      rules_ = kept;
      rules_.push_back({s, t});
      for (Rule& r : rules_) r.second = Normal(r.second);
      if (rules_.size() > 60) return false;
    }
    return false;
  }

  std::string Normal(std::string w) const {
    bool changed = true;
    while (changed) {
      changed = false;
      for (const Rule& r : rules_) {
        std::size_t at = w.find(r.first);
        if (at != std::string::npos) {
          w.replace(at, r.first.size(), r.second);
          changed = true;
          break;
        }
      }
    }
    return w;
  }

  const std::vector<Rule>& Rules() const { return rules_; }

 private:
  std::vector<Rule> CriticalPairs() const {
    std::vector<Rule> out;
    for (const Rule& a : rules_) {
      for (const Rule& b : rules_) {
        std::size_t most = std::min(a.first.size(), b.first.size());
        if (&a == &b) most = a.first.size() - 1;
        for (std::size_t k = 1; k <= most; ++k) {
          if (a.first.compare(a.first.size() - k, k, b.first, 0, k) != 0) continue;
          std::string one = a.second + b.first.substr(k);
          std::string two = a.first.substr(0, a.first.size() - k) + b.second;
          one = Normal(one);
          two = Normal(two);
          if (one != two) out.push_back({one, two});
        }
        // One left side inside another cannot stay: inter-reduction removes
        // it, so only the end-to-start overlaps remain to be joined.
      }
    }
    return out;
  }

  std::vector<Rule> rules_;
};

}  // namespace Reference
