#include "scene/SceneTour.h"

#include <exception>
#include <optional>

void TSceneTour::Begin() {
  touring_ = false;
  ticksShown_ = 0;
}

bool TSceneTour::Tick(bool looped, const TSourcesOf& sources) {
  ++ticksShown_;
  if (!painted_ || stopped_) return false;
  if (!builder_ || !builder_->Done()) {
    try {
      if (!builder_) builder_ = std::make_unique<TCastIndexBuilder>(sources());
      builder_->Step(kCastSliceBudget);
    } catch (const std::exception&) {
      // The builder passes over what it cannot read; what escapes it (memory
      // running out) leaves no index to tour, and the character stays.
      stopped_ = true;
    }
    return false;
  }
  if (ticksShown_ < kTourLeastTicks) return false;
  if (!looped && ticksShown_ < kTourMostTicks) return false;
  if (builder_->SourcesChanged()) {
    // The game's data changed on disk while the saver ran: the cast is
    // indexed again from what is there now (nothing, while the folder is
    // away), and what failed to load from the old data may load from the
    // new. The character on the screen stays until the index is complete.
    builder_.reset();
    order_.ForgetFailures();
    return false;
  }
  return true;
}

void TSceneTour::MoveOn(bool canShow, const std::string& shownModel, const std::string& shownAnimation,
                        const TShowStop& show) {
  // Counted again also when nothing came on: the tour tries again after
  // another while rather than on every tick.
  ticksShown_ = 0;
  if (!canShow || !builder_ || !builder_->Done()) return;
  // Each stop that fails is not offered again (failures are forgotten only
  // in Tick, when the data changed), so this ends.
  while (const std::optional<TTourStop> stop = order_.Next(builder_->Index(), shownModel, shownAnimation)) {
    switch (show(*stop)) {
      case TPairFailure::Model:
        order_.ModelFailed(stop->ModelPath);
        continue;
      case TPairFailure::Animation:
        order_.AnimationFailed(stop->AnimationPath);
        continue;
      case TPairFailure::None:
        break;
    }
    touring_ = true;
    return;
  }
}
