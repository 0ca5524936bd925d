/*
 * Picks the widest set of blend kernels that the processor can run and keeps the choice in one
 * atomic pointer. Requests pass through BlendKernelsFor, which checks processor support before
 * handing out a table, and the scalar set is the fallback.
 */
#include "graphics/QvBlendKernels.h"

#include <atomic>

namespace {
using namespace qv_blend_detail;

const TQvBlendKernels ScalarKernels{TQvSimdLevel::Scalar, "scalar",        &ScalarBlend, &ScalarTint,
                                    &ScalarStore,         &ScalarSetAlpha, &ScalarKeyOut};

#if defined(__i386__) || defined(__x86_64__)
constexpr bool X86 = true;
#else
constexpr bool X86 = false;
#endif

bool Supported(TQvSimdLevel Level) {
  if constexpr (!X86) {
    return Level == TQvSimdLevel::Scalar;
  } else {
#if defined(__i386__) || defined(__x86_64__)
    // Needed because the first query may come during static initialisation, before the runtime has
    // detected the processor's features.
    __builtin_cpu_init();
    switch (Level) {
      case TQvSimdLevel::Scalar: return true;
      case TQvSimdLevel::SSE2: return __builtin_cpu_supports("sse2");
      case TQvSimdLevel::AVX2: return __builtin_cpu_supports("avx2");
      // The AVX-512 kernels are built for both extensions, so both must be present.
      case TQvSimdLevel::AVX512: return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    }
#endif
    return false;
  }
}

const TQvBlendKernels* Compiled(TQvSimdLevel Level) {
  switch (Level) {
    case TQvSimdLevel::Scalar: return &ScalarKernels;
#if defined(__i386__) || defined(__x86_64__)
    case TQvSimdLevel::SSE2: return &Sse2Kernels;
    case TQvSimdLevel::AVX2: return &Avx2Kernels;
    case TQvSimdLevel::AVX512: return &Avx512Kernels;
#endif
    default: return nullptr;
  }
}

const TQvBlendKernels& Widest(TQvSimdLevel Limit) {
  // Limit is a cap: AVX512 on a processor with only AVX2 yields the AVX2 table. The countdown
  // relies on wider levels having larger values.
  for (int L = static_cast<int>(Limit); L > 0; --L)
    if (const TQvBlendKernels* K = BlendKernelsFor(static_cast<TQvSimdLevel>(L))) return *K;
  return ScalarKernels;
}

std::atomic<const TQvBlendKernels*>& Active() {
  static std::atomic<const TQvBlendKernels*> Kernels{&Widest(TQvSimdLevel::AVX512)};
  return Kernels;
}
}  // namespace

const TQvBlendKernels* BlendKernelsFor(TQvSimdLevel Level) { return Supported(Level) ? Compiled(Level) : nullptr; }

std::vector<const TQvBlendKernels*> AvailableBlendKernels() {
  std::vector<const TQvBlendKernels*> Result;
  for (auto L : {TQvSimdLevel::Scalar, TQvSimdLevel::SSE2, TQvSimdLevel::AVX2, TQvSimdLevel::AVX512})
    if (const TQvBlendKernels* K = BlendKernelsFor(L)) Result.push_back(K);
  return Result;
}

// Relaxed order is enough, since the pointer publishes no other changing data.
const TQvBlendKernels& ActiveBlendKernels() { return *Active().load(std::memory_order_relaxed); }

void SetActiveSimdLevel(TQvSimdLevel Level) { Active().store(&Widest(Level), std::memory_order_relaxed); }
