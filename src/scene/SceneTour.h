#pragma once
// The tour of the cast (TourCast), as the scene runs it: the stored
// character comes first, as without the tour; once its first frame is on
// the screen the cast index is built a slice a tick (never delaying a
// frame, and without threads), and then, after each full loop of the
// animation once the character has been on the screen for kTourLeastTicks,
// or after kTourMostTicks whatever the loop, another character comes on
// with one of its animations (TCastTour). A model or animation of the tour
// that cannot be loaded is passed over in silence, and the tour goes on.
// When the game's data changes on disk while the saver runs (the folder
// taken away or back, the archive cut, replaced or restored), the cast is
// indexed again before the tour moves on, so that it tours what is there
// now.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "scene/CastIndex.h"
#include "scene/CastTour.h"
#include "scene/ShownPair.h"

// Ten seconds and a minute of the 100 ms timer.
inline constexpr std::int32_t kTourLeastTicks = 100;
inline constexpr std::int32_t kTourMostTicks = 600;
// The indexing a tick may do: a small part of the tick, so that the
// animation keeps its pace while the index is built.
inline constexpr std::chrono::milliseconds kCastSliceBudget{20};

class TSceneTour {
 public:
  // Where the cast is looked for, asked when the index is (re)started.
  using TSourcesOf = std::function<TCastSources()>;
  // Puts a stop on the screen, or says what kept it off.
  using TShowStop = std::function<TPairFailure(const TTourStop& stop)>;

  // A character that did not come from the tour is on the screen, from now.
  void Begin();
  // The character on the screen is no longer the tour's (the preview's own).
  void Leave() { touring_ = false; }
  // A frame has been drawn: the index may be built.
  void FramePainted() { painted_ = true; }
  // The pair on the screen came from the tour.
  bool Touring() const { return touring_; }

  // The tour's part of a 100 ms tick, `looped` when the animation has just
  // come back to its frame 0: counts the tick, builds a slice of the index
  // once a frame has been painted, and, when the data the index was built
  // from changed, starts the index again. True when it is time to move on.
  bool Tick(bool looped, const TSourcesOf& sources);
  // Shows the next character (the first of the stops the order offers that
  // `show` puts on the screen); stays as it is when none does, or when
  // `canShow` is false or the index is not complete. The counts start again
  // either way. Never raises.
  void MoveOn(bool canShow, const std::string& shownModel, const std::string& shownAnimation,
              const TShowStop& show);

  // The order of the stops, and the failures it remembers.
  TCastTour& Order() { return order_; }
  // The index being built or built; none before the first slice.
  const TCastIndexBuilder* Builder() const { return builder_.get(); }
  // The ticks the character on the screen has been there.
  std::int32_t TicksShown() const { return ticksShown_; }

 private:
  TCastTour order_;
  std::unique_ptr<TCastIndexBuilder> builder_;
  std::int32_t ticksShown_ = 0;
  bool painted_ = false;  // a frame has been drawn
  bool touring_ = false;  // the pair on the screen came from the tour
  bool stopped_ = false;  // the index could not be built: the tour ends where it is
};
