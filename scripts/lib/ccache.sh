# The compiler cache the builds share (cmake/CompilerCache.cmake puts every
# compile through it): where it lives, and what a run found in it. Sourced
# by bash.

# The cache's folder, outside the clone: the same one CMake hands to ccache.
morvane_ccache_dir() {
  echo "${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/morvane-ccache}"
}

# Prints "HITS MISSES", the cache's counts so far (0 0 without ccache).
morvane_ccache_counts() {
  if ! command -v ccache >/dev/null 2>&1; then echo "0 0"; return 0; fi
  CCACHE_DIR=$(morvane_ccache_dir) ccache --print-stats 2>/dev/null | awk '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
    $1 == "cache_miss" { misses += $2 }
    END { print hits + 0, misses + 0 }'
}
