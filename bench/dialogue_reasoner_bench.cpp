/*
 * Times the equation reasoner at several grains: completing a base, proving a question over a
 * completed base, rewriting one term, answering a whole sentence and looking up plain facts. Each
 * benchmark builds its base before the timed loop, from a fixed seed or a fixed text, so that
 * repeated runs work on the same beliefs. Where a base is completed by hand, the order is to read
 * the text, add its words to the lexicon, sort them, and then complete. Results pass through
 * DoNotOptimize so that the compiler cannot drop the work, and the counters show whether the run
 * still measured the intended case.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "dialogue/dialogue.h"
#include "dialogue/equations.h"
#include "dialogue/metaroutines.h"

namespace {

class Xorshift {
 public:
  // The seed must not be zero: shifts and exclusive ors of zero give zero, and Below would then
  // return 0 for ever.
  explicit Xorshift(std::uint64_t seed) : state_(seed) {}
  // Steps the state, then takes the remainder, giving 0 to n - 1; n must be positive, since 0
  // would divide by zero.
  int Below(int n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<int>(state_ % static_cast<std::uint64_t>(n));
  }

 private:
  std::uint64_t state_;
};

// Joins one to three one-letter words with single spaces. With words = 10 the letters run from a
// to j; above 26 they would leave the alphabet.
String RandomSide(Xorshift& r, int words) {
  String s;
  int n = 1 + r.Below(3);
  for (int i = 0; i < n; ++i) s += String(i > 0 ? " " : "") + static_cast<char>('a' + r.Below(words));
  return s;
}

// A base of random beliefs over the given number of words, its lexicon
// built as the dialogue builds it.
std::unique_ptr<Equations> RandomBase(int equations, int inequations, int words, std::uint64_t seed) {
  Xorshift r(seed);
  String text;
  for (int i = 0; i < equations; ++i) text += RandomSide(r, words) + " = " + RandomSide(r, words) + "\r";
  for (int i = 0; i < inequations; ++i)
    text += RandomSide(r, words) + " \xE2\x89\xA0 " + RandomSide(r, words) + "\r";
  auto b = std::make_unique<Equations>();
  b->FromString(text);
  // The words must be in the lexicon before it is sorted, and both steps come before the callers
  // complete the base.
  b->Lex.AddWordsFromEquations(*b);
  b->Lex.SortWords();
  return b;
}

// Halts are counted, not shown.
struct QuietHalts {
  // Setting a reporter hands back the former one, which the destructor puts back. Declared first
  // in a benchmark, this object is destroyed last, so the silence covers everything after it.
  QuietHalts() : old(SetHaltReporter([](Halt) {})) {}
  ~QuietHalts() { SetHaltReporter(old); }
  HaltReporter old;
};

void BM_CompleteFiftyRandomEquations(benchmark::State& state) {
  QuietHalts quiet;
  auto source = RandomBase(50, 0, 10, 88172645463325252ULL);
  Integer rules = 0;
  for (auto _ : state) {
    Equations b;
    // Completion changes the base it runs on, so each pass completes a fresh copy; the copying is
    // part of the measured time.
    b.Copy(*source);
    b.KnuthBendixAll(false);
    rules = b.Number();
    benchmark::DoNotOptimize(rules);
  }
  state.counters["beliefs"] = static_cast<double>(rules);
}
BENCHMARK(BM_CompleteFiftyRandomEquations)->Unit(benchmark::kMillisecond);

void BM_ProveOverFortyEquationsAndTwentyInequations(benchmark::State& state) {
  QuietHalts quiet;
  // Inequations between the values of functions for two different persons
  // (f P1 against g P2), which random equations between function words
  // cannot make equal, so the beliefs stay consistent.
  auto base = RandomBase(40, 0, 10, 1234567);
  Xorshift r(77);
  for (int i = 0; i < 20; ++i) {
    // The offset from p is 1 to 4, so modulo 5 q never equals p: p = 3 with a draw of 2 gives (3 +
    // 1 + 2) % 5 = 1.
    int p = r.Below(5), q = (p + 1 + r.Below(4)) % 5;
    base->FromString(RandomSide(r, 10) + " P" + std::to_string(p) + " \xE2\x89\xA0 " + RandomSide(r, 10) + " P" +
                     std::to_string(q) + "\r");
  }
  // The inequations brought in the words P0 to P4 after RandomBase had sorted the lexicon, so it
  // is filled and sorted again before completion.
  base->Lex.AddWordsFromEquations(*base);
  base->Lex.SortWords();
  base->KnuthBendixAll(false);
  auto question = MakeEquation("k P1 = a b P2");
  // The question's k lies outside the a to j of the random beliefs, so the lexicon is given the
  // question too before anything is proved.
  base->Lex.HighWordsFromEquation(*question);
  Integer left = 0;
  for (auto _ : state) {
    auto answer = MetaRoutines::Prove(*base, *question, true, true);
    // An inconsistent answer is reported as -1, which no count of remaining conditions can be.
    left = answer->Inconsistent ? -1 : answer->Number();
    benchmark::DoNotOptimize(left);
  }
  state.counters["consistent"] = base->Inconsistent ? 0 : 1;
  state.counters["conditions"] = static_cast<double>(left);
}
BENCHMARK(BM_ProveOverFortyEquationsAndTwentyInequations)->Unit(benchmark::kMillisecond);

void BM_RewriteThirtyWordTerm(benchmark::State& state) {
  QuietHalts quiet;
  Equations b;
  b.FromString("a a = i\rb b b = i\ra b a b = i\r");
  b.Lex.AddWordsFromEquations(b);
  b.Lex.SortWords();
  b.KnuthBendixAll(false);
  Xorshift r(99);
  Term t;
  // A draw of 1 appends a, a draw of 0 appends b. The term is built once, so the loop times Reduce
  // alone.
  for (int i = 0; i < 30; ++i) t.Append(r.Below(2) ? "a" : "b");
  for (auto _ : state) {
    Terms nf = b.Reduce(t);
    benchmark::DoNotOptimize(nf.Number());
  }
}
BENCHMARK(BM_RewriteThirtyWordTerm)->Unit(benchmark::kMicrosecond);

// The slowest sentence found for its budget: an assertion on rules of many
// "a"s whose completion grows until the work of the sentence is spent. No
// sentence may take more than about a second.
void BM_SentenceThatSpendsItsBudget(benchmark::State& state) {
  QuietHalts quiet;
  Dialogue::DialogueSettings settings;
  settings.Page =
      "a a a a a a a a = x b\rx a x a c a a a a a a x = c\ra a a a a b x a a = x\ra a a a b a x a = x b c\r"
      "a a = b a x\ra = c c a\r";
  Dialogue::DialogueJob rebuild;
  // The first job only turns the page into a base; the timed job below takes that base and carries
  // a sentence instead.
  rebuild.Rebuild = Dialogue::RebuildCopy{};
  const Dialogue::DialogueResult built = Dialogue::Compute(rebuild, settings);
  Dialogue::DialogueJob job;
  job.Base = built.Base;
  job.Sentence = "a a a c b a = a b";
  Halt stop = Halt::None;
  for (auto _ : state) {
    const Dialogue::DialogueResult r = Dialogue::Compute(job, settings);
    stop = r.Stop;
    benchmark::DoNotOptimize(r.Answer.size());
  }
  // Taken from the last pass: 1 means that it stopped for lack of work budget. With 0 the time no
  // longer describes a sentence that spends its budget.
  state.counters["spent"] = stop == Halt::OutOfWork ? 1 : 0;
}
BENCHMARK(BM_SentenceThatSpendsItsBudget)->Unit(benchmark::kMillisecond);

void BM_FactLookups(benchmark::State& state) {
  DataRules d;
  const int functions = 20, persons = 1000;
  // Gives 20 * 1000 = 20000 facts. Values are shared between them: function2 Person8 and function3
  // Person7 both have Value10.
  for (int f = 0; f < functions; ++f)
    for (int p = 0; p < persons; ++p)
      d.AddFromString("function" + std::to_string(f) + " Person" + std::to_string(p) + " = Value" +
                      std::to_string(f + p));
  std::vector<Term> terms(1000);
  Xorshift r(5);
  for (Term& t : terms) {
    t.Append("function" + std::to_string(r.Below(functions)));
    t.Append("person" + std::to_string(r.Below(persons)));
  }
  for (auto _ : state) {
    std::size_t found = 0;
    // The index wraps over the 1000 prepared terms, so each is looked up 100 times a pass and no
    // time goes into building terms.
    for (int i = 0; i < 100000; ++i) found += d.Reduce(terms[static_cast<std::size_t>(i) % terms.size()]).size();
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_FactLookups)->Unit(benchmark::kMillisecond);

}  // namespace
