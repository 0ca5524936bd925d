// The demo's forms as the program builds them: from their stored
// descriptions, with the menu handlers run on real MDI windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/DemoClasses.h"
#include "app/mdichild.h"
#include "app/mdimain.h"
#include "classlib/Application.h"
#include "classlib/ObjectInstance.h"
#include "classlib/Reader.h"
#include "classlib/Writer.h"

namespace {

std::string StoredDescription(const char* ResourceName) {
  HRSRC Info = FindResourceA(nullptr, ResourceName, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (!Info) return {};
  HGLOBAL Data = LoadResource(nullptr, Info);
  return std::string(static_cast<const char*>(LockResource(Data)), SizeofResource(nullptr, Info));
}

std::vector<std::string> ChildCaptions(TCustomForm* Main) {
  std::vector<std::string> Captions;
  for (int I = 0; I < Main->MDIChildCount(); ++I) Captions.push_back(Main->MDIChildren(I)->Caption());
  std::sort(Captions.begin(), Captions.end());
  return Captions;
}

class DemoForms : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterDemoClasses(); }
  void SetUp() override {
    if (!frmMDIMain) Application->CreateForm(frmMDIMain);
    frmMDIMain->Show();
    // Start every test without children.
    while (frmMDIMain->MDIChildCount() > 0) TObject::Free(frmMDIMain->MDIChildren(0));
    Application->ProcessMessages();
  }
};

TEST_F(DemoForms, MainFormComesFromItsStoredDescription) {
  EXPECT_EQ(frmMDIMain->Caption(), "MDI Form");
  EXPECT_EQ(frmMDIMain->FormStyle(), fsMDIForm);
  EXPECT_NE(frmMDIMain->ClientHandle(), nullptr);
  EXPECT_EQ(frmMDIMain->ClientWidth(), 558);
  EXPECT_EQ(frmMDIMain->ClientHeight(), 312);
  // Centred on the desktop, not at its design place.
  RECT Work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
  EXPECT_NEAR(frmMDIMain->Left() + frmMDIMain->Width() / 2, (Work.left + Work.right) / 2, 1);
  EXPECT_NEAR(frmMDIMain->Top() + frmMDIMain->Height() / 2, (Work.top + Work.bottom) / 2, 1);
}

TEST_F(DemoForms, ChildNumbersAreNeverReused) {
  int Before = frmMDIMain->ChildCount();
  for (int I = 0; I < 3; ++I) frmMDIMain->CustomItem5Click(nullptr);
  ASSERT_EQ(frmMDIMain->MDIChildCount(), 3);
  auto Name = [&](int N) { return "Child Window " + std::to_string(Before + N); };
  // Close the second one through its own close protocol (caFree).
  for (int I = 0; I < 3; ++I)
    if (frmMDIMain->MDIChildren(I)->Caption() == Name(2)) frmMDIMain->MDIChildren(I)->Close();
  Application->ProcessMessages();
  ASSERT_EQ(frmMDIMain->MDIChildCount(), 2);
  frmMDIMain->CustomItem5Click(nullptr);
  EXPECT_EQ(ChildCaptions(frmMDIMain), (std::vector<std::string>{Name(1), Name(3), Name(4)}));
}

TEST_F(DemoForms, WindowCloseClosesTheActiveChildOnly) {
  frmMDIMain->CustomItem3Click(nullptr);  // no child: nothing happens
  EXPECT_EQ(frmMDIMain->MDIChildCount(), 0);
  frmMDIMain->CustomItem5Click(nullptr);
  frmMDIMain->CustomItem5Click(nullptr);
  Application->ProcessMessages();
  TCustomForm* Active = frmMDIMain->ActiveMDIChild();
  ASSERT_NE(Active, nullptr);
  std::string Closed = Active->Caption();
  frmMDIMain->CustomItem3Click(nullptr);
  Application->ProcessMessages();
  ASSERT_EQ(frmMDIMain->MDIChildCount(), 1);
  EXPECT_NE(frmMDIMain->MDIChildren(0)->Caption(), Closed);
}

TEST_F(DemoForms, TileAndCascadeArrangeChildrenAndDoNothingWithoutThem) {
  TRect Bounds = frmMDIMain->BoundsRect();
  frmMDIMain->CustomItem7Click(nullptr);
  frmMDIMain->CustomItem9Click(nullptr);
  EXPECT_EQ(frmMDIMain->MDIChildCount(), 0);
  EXPECT_EQ(frmMDIMain->BoundsRect(), Bounds);

  frmMDIMain->CustomItem5Click(nullptr);
  frmMDIMain->CustomItem5Click(nullptr);
  frmMDIMain->CustomItem7Click(nullptr);  // horizontal tiling: side by side rows, full width
  RECT Client;
  GetClientRect(frmMDIMain->ClientHandle(), &Client);
  for (int I = 0; I < 2; ++I) EXPECT_EQ(frmMDIMain->MDIChildren(I)->Width(), Client.right);
  frmMDIMain->CustomItem9Click(nullptr);  // cascade: staggered top-left corners
  EXPECT_NE(frmMDIMain->MDIChildren(0)->Left(), frmMDIMain->MDIChildren(1)->Left());
}

// Read as a designer would hold them: nothing is shown or placed by the
// system, so what is written back is exactly what was read.
template <class TDemoForm>
std::string ReadAndWrite(const std::string& Text) {
  TOwned<TDemoForm> Form(TCustomForm::CreateNew<TDemoForm>(nullptr));
  Form->SetDesigning(true);
  ReadComponentText(Form.get(), Text);
  return WriteComponentText(Form.get());
}

TEST(DemoDescriptions, ReadWrittenAndReadBackUnchanged) {
  std::string Main = StoredDescription("TFRMMDIMAIN");
  ASSERT_NE(Main.find("Caption = 'MDI Form'"), std::string::npos);
  std::string Written = ReadAndWrite<TfrmMDIMain>(Main);
  EXPECT_EQ(Written, Main);
  EXPECT_EQ(ReadAndWrite<TfrmMDIMain>(Written), Main);

  std::string Child = StoredDescription("TFRMMDICHILD");
  ASSERT_NE(Child.find("OnClose = FormClose"), std::string::npos);
  Written = ReadAndWrite<TfrmMDIChild>(Child);
  EXPECT_EQ(Written, Child);
  EXPECT_EQ(ReadAndWrite<TfrmMDIChild>(Written), Child);
}

// Last: it ends the application's message loop for good.
TEST_F(DemoForms, FileCloseWithChildrenOpenEndsTheProgram) {
  frmMDIMain->CustomItem5Click(nullptr);
  frmMDIMain->CustomItem5Click(nullptr);
  // Choose File / Close from inside the running message loop.
  HWND Trigger = AllocateHWnd([](TMessage& Message) {
    if (Message.Msg == WM_USER) frmMDIMain->CustomItem8Click(nullptr);
  });
  PostMessageA(Trigger, WM_USER, 0, 0);
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  DeallocateHWnd(Trigger);
}

}  // namespace
