#pragma once
// Read access to a database's items wherever they are kept: in the store's lists, or in
// a database file that is read only as far as a lookup needs.
#include "store/ItemStore.h"

#include <QString>
#include <QStringView>
#include <optional>

class ItemSource {
public:
    virtual ~ItemSource() = default;

    virtual QString databaseName() const = 0;
    virtual qsizetype count(int category) const = 0;
    // The item's name and definition; "" for a definition the file does not hold.
    virtual QString name(int category, qsizetype index) const = 0;
    virtual QString definition(int category, qsizetype index) const = 0;
    // The same without a text of its own where one is not kept: the view is either into
    // the kept text or into `buffer`, and lasts until either changes.
    virtual QStringView nameView(int category, qsizetype index, QString& buffer) const = 0;
    virtual QStringView definitionView(int category, qsizetype index, QString& buffer) const = 0;

    // A name read far from the last one read (a lookup's probe): a view of a file reads
    // just its bytes, without mapping the pages around them.
    virtual QStringView probeName(int category, qsizetype index, QString& buffer) const
    {
        return nameView(category, index, buffer);
    }

    // Items begin to end of a category will not be read again soon (a scan passed them).
    virtual void passed(int /*category*/, qsizetype /*begin*/, qsizetype /*end*/) const {}

    // Whether the category's names are in order, when the source knows it without
    // reading them (NamesInOrder's answer); nullopt when it does not.
    virtual std::optional<bool> knownOrder(int /*category*/) const { return std::nullopt; }
};

// The store's own lists.
class StoreItems final : public ItemSource {
public:
    explicit StoreItems(const ItemStore& store) : store_(store) {}

    QString databaseName() const override { return store_.CurrentDatabaseName; }
    qsizetype count(int category) const override { return store_.count(category); }
    QString name(int category, qsizetype index) const override
    {
        return store_.Names[size_t(category)].at(index);
    }
    QString definition(int category, qsizetype index) const override
    {
        return store_.definition(category, int(index));
    }
    QStringView nameView(int category, qsizetype index, QString&) const override
    {
        return store_.Names[size_t(category)].at(index);
    }
    QStringView definitionView(int category, qsizetype index, QString&) const override
    {
        const QStringList& list = store_.Definitions[size_t(category)];
        return index < list.size() ? QStringView(list.at(index)) : QStringView();
    }

private:
    const ItemStore& store_;
};

// FindItemIndex over any source: the same probes, the same result (found by halving
// when the source knows its names to be in order).
int FindItemIndex(const QString& name, const ItemSource& items, int category);

// True when the category's names ascend by lower-cased text (equal ones allowed).
bool NamesInOrder(const ItemSource& items, int category);
// FindItemIndex's result for names in that order, found by halving instead of probing
// (log n comparisons instead of 2 sqrt n).
int FindItemIndexInOrder(const QString& name, const ItemSource& items, int category);
