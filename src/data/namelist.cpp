/*
 * Keeps a list of names either as a whole packed block or as picks, positions into a block that
 * another list may hold too. Reading goes through the block. A change first goes through OwnBlock,
 * which turns picks or a shared block into a private one.
 */
#include "data/namelist.h"

#include <utility>

const NameList::Block& NameList::Names() const {
  // A list without a block still needs something to refer to, so all such lists share this empty
  // one.
  static const Block none;
  return block_ ? *block_ : none;
}

void NameList::Assign(std::vector<String> names) {
  // Entry 0 is dropped.
  std::size_t chars = 0;
  for (std::size_t k = 1; k < names.size(); ++k) chars += names[k].size();
  block_ = std::make_shared<Block>();
  block_->reserve(names.empty() ? 0 : names.size() - 1, chars);
  for (std::size_t k = 1; k < names.size(); ++k) block_->push_back(names[k]);
  picked_ = false;
  pick_.clear();
}

NameList::Block& NameList::OwnBlock() {
  if (picked_) {
    // The picked names in order, in a block of their own.
    Block names;
    std::size_t chars = 0;
    // View reads through the old block and pick_, so both must stay until every name is copied.
    for (std::size_t k = 1; k < pick_.size(); ++k) chars += View(k).size();
    names.reserve(pick_.empty() ? 0 : pick_.size() - 1, chars);
    for (std::size_t k = 1; k < pick_.size(); ++k) names.push_back(View(k));
    block_ = std::make_shared<Block>(std::move(names));
    picked_ = false;
    std::vector<std::int32_t>().swap(pick_);
  } else if (!block_ || block_.use_count() > 1) {
    block_ = block_ ? std::make_shared<Block>(*block_) : std::make_shared<Block>();
  }
  return *block_;
}

void NameList::Clear(std::size_t count, std::size_t chars) {
  block_ = std::make_shared<Block>();
  block_->reserve(count, chars);
  picked_ = false;
  std::vector<std::int32_t>().swap(pick_);
}

void NameList::push_back(std::string_view name) { OwnBlock().push_back(name); }

void NameList::ViewOf(const NameList& all, std::vector<std::int32_t> at) {
  if (at.empty()) at.push_back(0);
  at[0] = 0;
  if (all.picked_)
    for (std::size_t k = 1; k < at.size(); ++k) at[k] = all.pick_[static_cast<std::size_t>(at[k])];
  // By now the positions refer to the block itself: with all.pick_ {0, 5, 9}, at {0, 2} has become
  // {0, 9}. Views of views therefore never chain.
  block_ = all.block_;
  picked_ = true;
  pick_ = std::move(at);
}

std::shared_ptr<const NameList::Block> NameList::SharedBlock() const {
  if (!picked_ && block_) return block_;
  // The repacking happens in a copy, so this list keeps its picks and its shared block.
  NameList own = *this;
  own.OwnBlock();
  return own.block_;
}
