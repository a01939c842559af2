#include "data/namelist.h"

#include <utility>

const String& NameList::Empty() {
  static const String empty;
  return empty;
}

const NameList::Block& NameList::Names() const {
  static const Block none;
  return block_ ? *block_ : none;
}

void NameList::Assign(std::vector<String> names) {
  if (!names.empty()) names.erase(names.begin());
  block_ = std::make_shared<Block>(std::move(names));
  picked_ = false;
  pick_.clear();
}

NameList::Block& NameList::OwnBlock() {
  if (picked_) {
    // The picked names in order, in a block of their own.
    Block names;
    names.reserve(pick_.empty() ? 0 : pick_.size() - 1);
    for (std::size_t k = 1; k < pick_.size(); ++k) names.push_back((*this)[k]);
    block_ = std::make_shared<Block>(std::move(names));
    picked_ = false;
    std::vector<std::int32_t>().swap(pick_);
  } else if (!block_ || block_.use_count() > 1) {
    block_ = block_ ? std::make_shared<Block>(*block_) : std::make_shared<Block>();
  }
  return *block_;
}

void NameList::Clear(std::size_t count) {
  block_ = std::make_shared<Block>();
  block_->reserve(count);
  picked_ = false;
  std::vector<std::int32_t>().swap(pick_);
}

void NameList::push_back(const String& name) { OwnBlock().push_back(name); }

void NameList::ViewOf(const NameList& all, std::vector<std::int32_t> at) {
  if (at.empty()) at.push_back(0);
  at[0] = 0;
  if (all.picked_)
    for (std::size_t k = 1; k < at.size(); ++k) at[k] = all.pick_[static_cast<std::size_t>(at[k])];
  block_ = all.block_;
  picked_ = true;
  pick_ = std::move(at);
}

std::shared_ptr<const NameList::Block> NameList::SharedBlock() const {
  if (!picked_ && block_) return block_;
  NameList own = *this;
  own.OwnBlock();
  return own.block_;
}
