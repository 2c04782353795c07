#include "imageview/tests/step_command.h"
#include "imageview/undo_redo.h"

#include <gtest/gtest.h>

namespace {

// A history on an empty 8 x 1 picture that records its notifications as "action:command" texts.
struct THistory {
    explicit THistory(bool uniqueKind = false, std::int32_t maxCount = -1) : History(uniqueKind, maxCount) {
        History.AddOriginalBitmap(TBGRABitmap(8, 1));
        const auto record = [this](const char* what) {
            return [this, what](TUndoRedo&, TUndoRedoAction action, const TURCommandPtr& command) {
                Events.push_back(std::string(what) + std::to_string(int(action)) + ":" +
                                 (command ? command->GetName() : std::string()));
            };
        };
        History.OnStateChange = record("");
        History.OnExecute = record("exec ");
        History.OnUnExecute = record("unexec ");
    }
    void Add(const TURCommandPtr& command, const std::string& id = std::string()) {
        History.AddCommand(command, command->GetAction(), true, id);
    }
    std::string Current() const { return Tags(History.CurrentBitmap.get()); }
    std::string Original() const { return Tags(History.OriginalBitmap.get()); }

    TUndoRedo History;
    std::vector<std::string> Events;
};

std::string Listed(const TOperationList& list) {
    std::string text;
    for (const TOperationListItem& item : list)
        text += item.Name + (item.Checked ? "+" : "") + " ";
    return text;
}

} // namespace

TEST(UndoRedo, UndoReplaysFromTheOriginalAndRedoReappliesTheLastUndone) {
    THistory h;
    h.Add(Step('A'));
    h.Add(Step('B'));
    h.Add(Step('C'));
    EXPECT_EQ(h.Current(), "ABC");
    EXPECT_EQ(h.Original(), "");
    h.Events.clear();

    h.History.Undo();
    EXPECT_EQ(h.Current(), "AB");
    h.History.Undo();
    EXPECT_EQ(h.Current(), "A");
    EXPECT_EQ(Names(h.History.UndoList), "A");
    EXPECT_EQ(Names(h.History.RedoList), "CB");
    EXPECT_EQ(Listed(h.History.GetOperationNames()), "A C B ");
    EXPECT_TRUE(h.History.IsNextRedoAction(udaRotate));
    EXPECT_FALSE(h.History.IsNextRedoAction(udaCrop));

    h.History.Redo();
    EXPECT_EQ(h.Current(), "AB");
    EXPECT_EQ(Names(h.History.RedoList), "C");
    EXPECT_EQ(h.Events,
              (std::vector<std::string>{"unexec 0:C", "22:", "unexec 0:B", "22:", "exec 0:B", "23:"}));
    EXPECT_EQ(h.History.GetCount(), 3);
    EXPECT_EQ(h.History.AddedCount, 3);

    // Undo of the only command leaves an exact copy of the original.
    THistory one;
    one.Add(Step('A'));
    one.History.Undo();
    EXPECT_EQ(*one.History.CurrentBitmap, *one.History.OriginalBitmap);
    // Empty lists: nothing happens.
    one.History.Undo();
    THistory empty;
    empty.Events.clear();
    empty.History.Undo();
    empty.History.Redo();
    empty.History.Clear();
    EXPECT_TRUE(empty.Events.empty());
}

TEST(UndoRedo, CommandsThatUndoInPlaceAreNotReplayed) {
    THistory h;
    const auto a = Step('A'), b = Step('B', StepKindUndoable);
    h.Add(a);
    h.Add(b);
    h.History.Undo();
    EXPECT_EQ(h.Current(), "A");
    EXPECT_EQ(a->Executed, 1);
    EXPECT_EQ(b->UnExecuted, 1);
}

TEST(UndoRedo, AddingDropsTheRedoListWithASecondNotification) {
    THistory h;
    h.Add(Step('A'));
    h.Add(Step('B'));
    h.History.Undo();
    h.Events.clear();
    h.History.AddCommand(Step('C', StepKind5), udaReflection, false, "");
    EXPECT_EQ(h.Events, (std::vector<std::string>{"21:C", "27:"}));
    EXPECT_TRUE(h.History.RedoList.empty());
    EXPECT_EQ(h.Current(), "A"); // not executed
    EXPECT_TRUE(h.History.NeedsSort);
    EXPECT_EQ(h.History.AddedCount, 3);
}

TEST(UndoRedo, UniqueKindKeepsOneCommandPerActionAndID) {
    THistory unique(true);
    unique.Add(Step('A'));
    unique.Add(Step('B', StepKind1));
    unique.Add(Step('C')); // replaces A
    EXPECT_EQ(Names(unique.History.UndoList), "BC");
    EXPECT_EQ(unique.History.AddedCount, 2);
    // With an ID only the command of that ID is replaced.
    unique.Add(Step('D', StepKind3, "x"), "x");
    unique.Add(Step('E', StepKind3, "x"), "x");
    EXPECT_EQ(Names(unique.History.UndoList), "BCE");
    unique.History.DeleteCommand(udaRotate, "");
    EXPECT_EQ(Names(unique.History.UndoList), "BE");
    EXPECT_EQ(unique.History.AddedCount, 2);
    unique.History.DeleteCommand(udaCrop, ""); // none: no change
    EXPECT_EQ(unique.History.AddedCount, 2);

    THistory plain;
    plain.Add(Step('A'));
    plain.Add(Step('B'));
    plain.History.DeleteCommand(udaRotate, "");
    EXPECT_EQ(Names(plain.History.UndoList), "AB");
}

TEST(UndoRedo, MaxCountFoldsTheOldestCommandIntoTheOriginal) {
    THistory h(false, 2);
    h.Add(Step('A'));
    h.Add(Step('B'));
    h.Add(Step('C'));
    EXPECT_EQ(Names(h.History.UndoList), "BC");
    EXPECT_EQ(h.Original(), "A");
    EXPECT_EQ(h.Current(), "ABC");
    h.History.Undo();
    h.History.Undo();
    EXPECT_EQ(h.Current(), "A");
    EXPECT_EQ(h.History.AddedCount, 3);
}

TEST(UndoRedo, SortIsTheExchangeSortByDefaultOrder) {
    struct Case {
        std::vector<std::pair<char, const TEditCommandKind*>> commands;
        const char* sorted;
    };
    const Case cases[] = {
        {{{'A', &StepKind3}, {'B', &StepKind3}, {'C', &StepKind1}}, "CBA"}, // not stable
        {{{'A', &StepKind5}, {'B', &StepKind1}, {'C', &StepKind3}, {'D', &StepKind1}}, "BDCA"},
        {{{'A', &StepKind1}, {'B', &StepKind3}}, "AB"},
    };
    for (const Case& c : cases) {
        THistory h;
        for (const auto& [tag, kind] : c.commands)
            h.Add(Step(tag, *kind));
        h.History.SortByOrder();
        EXPECT_EQ(Names(h.History.UndoList), c.sorted);
        EXPECT_FALSE(h.History.NeedsSort);
    }
    // The stored order does not count, only the kind's default order.
    THistory h;
    h.Add(std::make_shared<TStepCommand>('A', StepKind5, "", 0));
    h.Add(Step('B', StepKind3));
    EXPECT_EQ(h.History.UndoList[0]->GetOrder(), 0);
    h.History.SortByOrder();
    EXPECT_EQ(Names(h.History.UndoList), "BA");
    // Without NeedsSort nothing moves.
    std::swap(h.History.UndoList[0], h.History.UndoList[1]);
    h.History.SortByOrder();
    EXPECT_EQ(Names(h.History.UndoList), "AB");
}

TEST(UndoRedo, SetUndoLevelMovesTheBorderBetweenTheLists) {
    THistory h;
    for (char tag : std::string("ABCD"))
        h.Add(Step(tag));
    h.Events.clear();
    h.History.SetUndoLevel(0);
    EXPECT_TRUE(h.Events.empty());

    h.History.SetUndoLevel(1);
    EXPECT_EQ(h.Current(), "A");
    EXPECT_EQ(Names(h.History.RedoList), "DCB");
    EXPECT_EQ(h.Events, (std::vector<std::string>{"exec 0:A", "25:"}));

    h.Events.clear();
    h.History.SetUndoLevel(3);
    EXPECT_EQ(h.Current(), "ABC");
    EXPECT_EQ(Names(h.History.UndoList), "ABC");
    EXPECT_EQ(Names(h.History.RedoList), "D");
    EXPECT_EQ(h.Events, (std::vector<std::string>{"exec 0:A", "exec 0:B", "exec 0:C", "25:"}));

    h.History.SetUndoLevel(4);
    EXPECT_EQ(h.Current(), "ABCD");
    EXPECT_TRUE(h.History.RedoList.empty());
}

TEST(UndoRedo, ClearRemoveAndANewOriginal) {
    THistory h;
    h.Add(Step('A'));
    h.Add(Step('B', StepKind1));
    h.History.Undo();
    h.Events.clear();
    h.History.RemoveCommand(udaResize, ""); // only in the redo list
    EXPECT_EQ(Names(h.History.RedoList), "");
    EXPECT_EQ(Names(h.History.UndoList), "A");
    EXPECT_EQ(h.Events, (std::vector<std::string>{"27:"}));
    EXPECT_EQ(h.History.AddedCount, 2);

    h.History.Clear();
    EXPECT_EQ(h.History.GetCount(), 0);
    EXPECT_EQ(h.Current(), "");
    TBGRABitmap fresh(8, 1);
    fresh.SetPixel(0, 0, BGRA('O', 0, 0));
    h.Add(Step('X'));
    h.History.AddOriginalBitmap(fresh);
    EXPECT_EQ(h.History.GetCount(), 0);
    EXPECT_EQ(h.Current(), "O");
    EXPECT_EQ(h.Events.back(), "26:");
}

TEST(UndoRedo, BackgroundTypeReplacesTheOneInEitherList) {
    THistory h;
    h.History.AddBackgroundType(BGRABlack, 1, true);
    h.History.Undo();
    h.History.AddBackgroundType(BGRAWhite, 0, true);
    ASSERT_EQ(h.History.GetCount(), 1);
    EXPECT_EQ(h.History.UndoList[0]->GetAction(), udaBackgroundType);
    EXPECT_EQ(dynamic_cast<TURBackgroundTypeCommand*>(h.History.UndoList[0]->GetSelf())->Color, BGRAWhite);
}

TEST(UndoRedo, OperationListsAndMultiPictureSelection) {
    THistory h;
    h.History.AddReflection(TReflectionParameters{1, 1, 1}, true);
    h.History.AddCloneStamp(TBGRABitmap(8, 1), true);
    h.History.AddShadow(TShadowParameters(), true);
    h.History.Undo(); // the shadow waits in the redo list
    const std::string shadowID = h.History.RedoList[0]->GetID();
    h.Events.clear();
    h.History.SetMultiPicturesExcluded(shadowID, true);
    EXPECT_EQ(h.Events, (std::vector<std::string>{"27:"}));
    h.History.SetMultiPicturesExcluded("{no such ID}", true);
    EXPECT_EQ(h.Events.size(), 1u);

    TOperationList list{{"old", "", false}};
    h.History.FillMultiPicturesOperationList(list, false);
    EXPECT_EQ(Listed(list), "old Reflection+ Shadow ");
    h.History.FillMultiPicturesOperationList(list, true);
    EXPECT_EQ(Listed(list), "Reflection+ Shadow ");
    EXPECT_EQ(list[1].ID, shadowID);

    TURCommandList chosen;
    h.History.GetMultiPicturesCommands(chosen);
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->GetAction(), udaReflection);

    h.History.ShowOriginalEntry = true;
    h.History.FillOperationList(list, true);
    EXPECT_EQ(Listed(list), "<original> Reflection Clone Stamp Shadow ");
    EXPECT_EQ(list[0].ID, "");
    EXPECT_EQ(list[3].ID, shadowID);
}

TEST(UndoRedo, CaptureProgramOperations) {
    THistory h(true);
    EXPECT_EQ(h.History.FindCommandByKind(udaTransparent), nullptr);
    h.History.AddTransparent(20, 1, 2, 3, 0, 0, 0, 0, false);
    h.History.AddObjectDetection(9, {}, false, 0, 0, 0, 0, false);
    h.History.AddGhost(TBGRABitmap(2, 2, BGRAWhite), false);
    EXPECT_TRUE(h.History.HasGhost());
    const auto mask = h.History.AddMaskAndPicture(3);
    EXPECT_EQ(mask->Mode, 3);
    EXPECT_EQ(h.History.FindCommandByKind(udaMaskAndPicture), mask);
    const std::string transparentID = h.History.FindCommandByKind(udaTransparent)->GetID();

    h.History.ChangeBackgroundColor(BGRAToPacked(BGRA(10, 20, 30, 0)));
    EXPECT_EQ(h.History.GetUndoCount(), 4);
    const auto* t =
        dynamic_cast<TURTransparentCommand*>(h.History.FindCommandByKind(udaTransparent)->GetSelf());
    EXPECT_NE(t->GetID(), transparentID);
    EXPECT_EQ(t->Tolerance, 20);
    EXPECT_EQ(t->Color, BGRA(1, 2, 3));
    EXPECT_EQ(t->BackgroundColor, BGRA(10, 20, 30, 0));
    const auto* o =
        dynamic_cast<TURObjectDetectionCommand*>(h.History.FindCommandByKind(udaObjectDetection)->GetSelf());
    EXPECT_EQ(o->Value, 9);
    EXPECT_TRUE(o->KeepTransparency);
    EXPECT_EQ(o->BackgroundColor, BGRA(10, 20, 30, 0));
    EXPECT_EQ(h.Current(), ""); // nothing was executed

    // Without UniqueKind nothing is replaced, and HasGhost is false.
    THistory plain;
    plain.History.AddTransparent(20, 1, 2, 3, 0, 0, 0, 0, false);
    plain.History.AddGhost(TBGRABitmap(2, 2, BGRAWhite), false);
    const TURCommandPtr before = plain.History.UndoList[0];
    plain.History.ChangeBackgroundColor(0xFF000000);
    EXPECT_EQ(plain.History.UndoList[0], before);
    EXPECT_FALSE(plain.History.HasGhost());
}
