// What the item unit takes from the platform: the system's menu font,
// accelerators compared in the user's code page, and image lists whose
// going away the items hear of.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "classlib/ImageList.h"
#include "items/QvItems.h"
#include "items/QvItemsPlatform.h"

namespace {

TEST(ItemPlatform, TheMenuFontIsTheSystemsMenuFont) {
  NONCLIENTMETRICSA Metrics{};
  Metrics.cbSize = sizeof(Metrics);
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(Metrics), &Metrics, 0));
  ASSERT_NE(MenuFont, nullptr);
  EXPECT_EQ(MenuFont->GetName(), Metrics.lfMenuFont.lfFaceName);
  EXPECT_EQ(MenuFont->GetHeight(), Metrics.lfMenuFont.lfHeight);
  EXPECT_NE(MenuFont->GetHandle(), nullptr);
}

TEST(ItemPlatform, AcceleratorsAreComparedInTheUsersCodePage) {
  TOwned<TQvCustomItem> Root(New<TQvCustomItem>(nullptr));
  auto* Plain = New<TQvCustomItem>(Root.get());
  Plain->SetCaption("&Open");
  auto* Accented = New<TQvCustomItem>(Root.get());
  Accented->SetCaption("&\xE9tat");  // e acute
  Root->Add(Plain);
  Root->Add(Accented);
  char Upper[] = "\xE9";
  CharUpperBuffA(Upper, 1);
  EXPECT_EQ(Root->FindAccelItem(Upper[0]), Accented);
  EXPECT_EQ(Root->FindAccelItem('\xE9'), Accented);
  EXPECT_EQ(Root->FindAccelItem('o'), Plain);
}

TEST(ItemPlatform, FreeingAnImageListClearsTheItemsImages) {
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  auto* Images = New<TImageList>(Form.get());
  auto* Root = New<TQvCustomItem>(Form.get());
  auto* Child = New<TQvCustomItem>(Form.get());
  Root->Add(Child);
  Root->SetImages(Images);
  EXPECT_EQ(Child->GetImageList(), Images);
  TObject::Free(Images);
  EXPECT_EQ(Root->GetImages(), nullptr);
  EXPECT_EQ(Child->GetImageList(), nullptr);
}

}  // namespace
