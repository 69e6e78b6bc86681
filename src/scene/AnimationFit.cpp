#include "scene/AnimationFit.h"

#include "core/Ascii.h"

bool IsPlaceholderNodeName(std::string_view name) { return name.empty() || name.rfind("$$", 0) == 0; }

double TAnimationFit::TrackRatio() const {
  return Tracks > 0 ? static_cast<double>(TracksFound) / static_cast<double>(Tracks) : 0.0;
}

double TAnimationFit::NodeRatio() const {
  return Nodes > 0 ? static_cast<double>(TracksFound) / static_cast<double>(Nodes) : 0.0;
}

double TAnimationFit::Score() const { return TrackRatio() * NodeRatio(); }

bool TAnimationFit::Fits() const {
  return TracksFound > 0 && TrackRatio() >= kFitThreshold && NodeRatio() >= kFitThreshold;
}

std::vector<std::int32_t> TNodeNameNumbers::Numbers(const std::vector<std::string>& names) {
  std::vector<std::int32_t> numbers;
  numbers.reserve(names.size());
  for (const std::string& name : names) {
    if (IsPlaceholderNodeName(name)) continue;
    key_.assign(name);
    for (char& c : key_) c = UpperCaseASCII(c);
    const auto [it, added] = numbers_.try_emplace(key_, static_cast<std::int32_t>(numbers_.size()));
    numbers.push_back(it->second);
  }
  return numbers;
}

TFitModel::TFitModel(const std::vector<std::int32_t>& nodeNumbers)
    : nodes_(static_cast<std::int32_t>(nodeNumbers.size())) {
  for (const std::int32_t n : nodeNumbers) {
    const auto i = static_cast<std::size_t>(n);
    if (i >= countOf_.size()) countOf_.resize(i + 1, 0);
    ++countOf_[i];
  }
  takenOf_.assign(countOf_.size(), 0);
}

TAnimationFit TFitModel::Fit(const std::vector<std::int32_t>& trackNumbers) {
  TAnimationFit fit;
  fit.Tracks = static_cast<std::int32_t>(trackNumbers.size());
  fit.Nodes = nodes_;
  // Each track takes a node of its name while one is left untaken.
  for (const std::int32_t n : trackNumbers) {
    const auto i = static_cast<std::size_t>(n);
    if (i >= countOf_.size() || takenOf_[i] == countOf_[i]) continue;
    if (takenOf_[i]++ == 0) touched_.push_back(n);
    ++fit.TracksFound;
  }
  for (const std::int32_t n : touched_) takenOf_[static_cast<std::size_t>(n)] = 0;
  touched_.clear();
  return fit;
}

TAnimationFit FitAnimation(const std::vector<std::string>& modelNodeNames,
                           const std::vector<std::string>& trackNames) {
  TNodeNameNumbers numbers;
  TFitModel model(numbers.Numbers(modelNodeNames));
  return model.Fit(numbers.Numbers(trackNames));
}
