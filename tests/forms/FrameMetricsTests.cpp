/*
 * Checks that ReadFrameMetrics follows the desktop's non-client metrics from call to call. The
 * test reads a baseline, then for each case enlarges one metric, compares the differences,
 * restores the metric and expects the baseline again. These settings are shared by the whole
 * session, so the scope object must exist before the first change.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "render/QvFrameMetrics.h"

namespace {

// Changes the desktop's non-client metrics for this session only (nothing is
// written to the user's settings) and puts the old ones back on every exit.
class TNonClientMetricsScope {
 public:
  TNonClientMetricsScope() {
    // Windows requires cbSize to be filled in before the call.
    FOld.cbSize = sizeof(FOld);
    FValid = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(FOld), &FOld, 0) != 0;
  }
  ~TNonClientMetricsScope() {
    // After a failed read FOld holds no metrics worth writing back.
    if (FValid) SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof(FOld), &FOld, 0);
  }
  TNonClientMetricsScope(const TNonClientMetricsScope&) = delete;
  TNonClientMetricsScope& operator=(const TNonClientMetricsScope&) = delete;

  bool Valid() const { return FValid; }
  const NONCLIENTMETRICSA& Old() const { return FOld; }
  bool Apply(const NONCLIENTMETRICSA& New) {
    NONCLIENTMETRICSA Copy = New;
    return SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof(Copy), &Copy, 0) != 0;
  }

 private:
  NONCLIENTMETRICSA FOld{};
  bool FValid = false;
};

// Subtracts A from B field by field, so growth is positive: a caption going from 20 to 27 gives 7.
TQvFrameMetrics Delta(const TQvFrameMetrics& A, const TQvFrameMetrics& B) {
  return TQvFrameMetrics{B.CXFrame - A.CXFrame,         B.CYFrame - A.CYFrame,   B.CYCaption - A.CYCaption,
                         B.CYSmCaption - A.CYSmCaption, B.CXSize - A.CXSize,     B.CYSize - A.CYSize,
                         B.CXSmSize - A.CXSmSize,       B.CYSmSize - A.CYSmSize, B.CXMinimized - A.CXMinimized};
}

TEST(FrameMetrics, EachReadSeesTheDesktopMetricsOfThatMoment) {
  TNonClientMetricsScope Scope;
  ASSERT_TRUE(Scope.Valid());
  const TQvFrameMetrics Before = ReadFrameMetrics();
  EXPECT_GT(Before.CYCaption, 0);
  EXPECT_GT(Before.CXFrame, 0);
  EXPECT_GT(Before.CXMinimized, 0);

  struct TCase {
    const char* Name;
    void (*Change)(NONCLIENTMETRICSA&);
    TQvFrameMetrics Expected;  // the change of each field
  };
  // Fields left out of Expected are zero, so a case also fails when an unrelated metric moves.
  const TCase Cases[] = {
      {"caption", [](NONCLIENTMETRICSA& M) { M.iCaptionHeight += 7; }, {.CYCaption = 7, .CYSize = 7}},
      {"small caption", [](NONCLIENTMETRICSA& M) { M.iSmCaptionHeight += 5; }, {.CYSmCaption = 5, .CYSmSize = 5}},
      {"caption buttons", [](NONCLIENTMETRICSA& M) { M.iCaptionWidth += 6; }, {.CXSize = 6}},
      {"small caption buttons", [](NONCLIENTMETRICSA& M) { M.iSmCaptionWidth += 3; }, {.CXSmSize = 3}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Starting from the old metrics keeps changes from adding up across cases.
    NONCLIENTMETRICSA New = Scope.Old();
    C.Change(New);
    ASSERT_TRUE(Scope.Apply(New));
    EXPECT_EQ(Delta(Before, ReadFrameMetrics()), C.Expected);
    ASSERT_TRUE(Scope.Apply(Scope.Old()));
    EXPECT_EQ(ReadFrameMetrics(), Before);
  }
}

}  // namespace
