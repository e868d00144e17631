/*
 * Checks how conditions are edited, first in the plain ConditionEdits functions and then through
 * the list model that the sheet uses. The first half pins what survives a change of field and
 * which fields and words are offered. The second half drives one model through a run of edits,
 * each step building on the state left by the one before, so the order of the calls matters.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QStandardItemModel>

#include "Organizer/core/ConditionEdits.h"
#include "Organizer/qt/ConditionSetModel.h"

namespace corvane {
namespace {

using F = ConditionField;
using O = ConditionOperator;

TEST(ConditionEdits, ChangingTheFieldKeepsTextOnlyBetweenTextFieldsAndFallsBackToTheFieldsFirstOperator) {
    struct Case {
        F from;
        O op;
        std::string value;
        F to;
        O expectedOp;
        std::string expectedValue;
    };
    const std::string firstAccount = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    // The operator stays if the new field has it, as endsWith does for senderDomain; beginsWith
    // and doesNotContain aren't offered there and become `is`. The value stays between text fields
    // only: going to an attachment empties it, going to an account puts in the first account's id,
    // and leaving an account drops that id.
    const std::vector<Case> cases = {
        {F::subject, O::contains, "invoice", F::body, O::contains, "invoice"},
        {F::subject, O::contains, "invoice", F::hasAttachment, O::is, ""},
        {F::hasAttachment, O::is, "", F::subject, O::is, ""},
        {F::from, O::beginsWith, "ann", F::senderDomain, O::is, "ann"},
        {F::from, O::doesNotContain, "ann", F::senderDomain, O::is, "ann"},
        {F::from, O::endsWith, "example.org", F::senderDomain, O::endsWith, "example.org"},
        {F::to, O::isNot, "bob", F::account, O::isNot, firstAccount},
        {F::account, O::is, firstAccount, F::cc, O::is, ""},
    };
    for (const Case& c : cases) {
        const Uuid id = Uuid::random();
        const MailCondition changed =
            ConditionEdits::withField(MailCondition(id, c.from, c.op, c.value), c.to, firstAccount);
        // The expected condition carries the same id, as a change of field edits the condition and
        // doesn't replace it.
        EXPECT_EQ(changed, MailCondition(id, c.to, c.expectedOp, c.expectedValue))
            << c.from.rawValue() << " -> " << c.to.rawValue();
    }
}

TEST(ConditionEdits, AccountIsOfferedFromTwoAccountsAndAttachmentSaysYesOrNo) {
    // Eight fields are there without any account. One account adds nothing, as there would be no
    // choice to make; the second puts Account at the end.
    EXPECT_EQ(ConditionEdits::offeredFields(0).size(), 8u);
    EXPECT_EQ(ConditionEdits::offeredFields(1).back(), F::hasAttachment);
    EXPECT_EQ(ConditionEdits::offeredFields(2).back(), F::account);
    EXPECT_EQ(ConditionEdits::operatorWords(F::hasAttachment, O::is), "yes");
    EXPECT_EQ(ConditionEdits::operatorWords(F::hasAttachment, O::isNot), "no");
    EXPECT_EQ(ConditionEdits::operatorWords(F::account, O::isNot), "is not");
}

// Two accounts as the store's account list offers them.
std::unique_ptr<QStandardItemModel> accountList(const std::vector<std::pair<QString, QString>>& accounts) {
    auto model = std::make_unique<QStandardItemModel>();
    // setData() below must use these same role numbers, or the values can't be found under the
    // names.
    model->setItemRoleNames({{Qt::UserRole + 1, "email"}, {Qt::UserRole + 5, "accountID"}});
    for (const auto& [id, email] : accounts) {
        auto* item = new QStandardItem;
        item->setData(email, Qt::UserRole + 1);
        item->setData(id, Qt::UserRole + 5);
        // The row takes ownership of the item, so the bare `new` above needs no delete.
        model->appendRow(item);
    }
    return model;
}

QVariant role(const ConditionSetModel& model, int row, ConditionSetModel::Role role) {
    return model.data(model.index(row), role);
}

TEST(ConditionSetModel, TheHeaderAndRemoveButtonsFollowTheConditionCountAndTheMatchModeStays) {
    ConditionSetModel model;
    int changes = 0;
    QObject::connect(&model, &ConditionSetModel::changed, [&] { ++changes; });
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.showsMatchHeader());

    model.addCondition();
    EXPECT_EQ(role(model, 0, ConditionSetModel::fieldRole).toString(), "from");
    EXPECT_EQ(role(model, 0, ConditionSetModel::operatorRole).toString(), "contains");
    EXPECT_EQ(role(model, 0, ConditionSetModel::placeholderRole).toString(), "name or address");
    EXPECT_FALSE(model.showsMatchHeader());
    EXPECT_FALSE(model.canRemove());
    // A condition just added has no value yet, so it exists but doesn't count as usable.
    EXPECT_FALSE(model.hasUsableConditions());

    model.addCondition();
    model.setMatch("any");
    EXPECT_TRUE(model.showsMatchHeader());
    EXPECT_TRUE(model.canRemove());
    // The id is read before the removal because rows shift: the condition at row 1 is at row 0
    // afterwards.
    const QString second = role(model, 1, ConditionSetModel::conditionIDRole).toString();
    model.removeCondition(0);
    EXPECT_FALSE(model.showsMatchHeader());
    EXPECT_EQ(role(model, 0, ConditionSetModel::conditionIDRole).toString(), second);
    model.addCondition();
    // "any" was set while two conditions were shown; it outlasts the drop to one, when the header
    // is hidden, and applies again with the next condition.
    EXPECT_EQ(model.match(), "any");
    EXPECT_EQ(model.conditions().match, ConditionSet::Match::any);

    // Row 0 is blank as well, so spaces alone don't make a value usable. With "ann" one usable
    // condition is enough, and the blank one still stays in the set.
    model.setValue(1, "  ");
    EXPECT_FALSE(model.hasUsableConditions());
    model.setValue(1, "ann");
    EXPECT_TRUE(model.hasUsableConditions());
    EXPECT_EQ(model.conditions().conditions.size(), 2u);
    EXPECT_EQ(model.conditions().conditions[1].value, "ann");
    // One signal for each edit: three additions, one match mode, one removal and two values.
    EXPECT_EQ(changes, 7);
}

TEST(ConditionSetModel, AccountConditionsNeedTwoAccountsAndPickTheFirstWhenChosen) {
    const QString first = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    const QString second = "0E984725-C51C-4BF4-9960-E1C80E27ABA0";
    ConditionSetModel model;
    // The condition names the second account and uses isNot, so the steps below can tell a kept
    // operator or account from a default.
    model.setConditions(
        ConditionSet(ConditionSet::Match::all,
                     {MailCondition(Uuid::random(), F::account, O::isNot, second.toStdString())}));
    const auto one = accountList({{first, "ann@example.org"}});
    // With one account the Account field isn't offered and the stored id isn't in the list, so
    // both indexes are -1. The operator choices still follow the condition's own field.
    model.setAccounts(one.get());
    EXPECT_EQ(model.fieldChoices().size(), 8);
    EXPECT_EQ(role(model, 0, ConditionSetModel::fieldIndexRole).toInt(), -1);
    EXPECT_EQ(role(model, 0, ConditionSetModel::accountIndexRole).toInt(), -1);
    EXPECT_EQ(role(model, 0, ConditionSetModel::operatorChoicesRole).toStringList(),
              QStringList({"is", "is not"}));

    const auto two = accountList({{first, "ann@example.org"}, {second, "bob@example.org"}});
    model.setAccounts(two.get());
    EXPECT_EQ(model.fieldChoices().last(), "Account");
    EXPECT_EQ(model.accountChoices(), QStringList({"ann@example.org", "bob@example.org"}));
    EXPECT_EQ(role(model, 0, ConditionSetModel::accountIndexRole).toInt(), 1);

    model.chooseField(0, 3);  // Subject: the account's id does not carry over as typed text
    EXPECT_EQ(role(model, 0, ConditionSetModel::valueKindRole).toString(), "text");
    EXPECT_EQ(role(model, 0, ConditionSetModel::valueRole).toString(), "");
    // Entry 8 is the ninth field, Account. Its value starts at the first account, not at the one
    // held before, while isNot has survived the trip through Subject.
    model.chooseField(0, 8);
    EXPECT_EQ(role(model, 0, ConditionSetModel::valueRole).toString(), first);
    EXPECT_EQ(role(model, 0, ConditionSetModel::accountIndexRole).toInt(), 0);
    EXPECT_EQ(role(model, 0, ConditionSetModel::operatorRole).toString(), "isNot");
    model.chooseAccount(0, 1);
    EXPECT_EQ(model.conditions().conditions[0].value, second.toStdString());

    // Entry 7 is the attachment field, which takes no value; the isNot kept so far now reads "no",
    // the second choice.
    model.chooseField(0, 7);
    EXPECT_EQ(role(model, 0, ConditionSetModel::valueKindRole).toString(), "none");
    EXPECT_EQ(role(model, 0, ConditionSetModel::operatorChoicesRole).toStringList(),
              QStringList({"yes", "no"}));
    EXPECT_EQ(role(model, 0, ConditionSetModel::operatorIndexRole).toInt(), 1);
}

}  // namespace
}  // namespace corvane
