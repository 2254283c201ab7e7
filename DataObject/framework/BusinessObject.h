#pragma once
// The business-class template: one object holds one row of one table. Written once;
// every table is a declaration over it (see TableDef.h):
//
//   class bankList;
//   class bank : public rekamor::Business<bank, bankList> {
//   public:
//       static const rekamor::TableDef& Definition();
//       REKAMOR_TEXT(Code, 0)
//       REKAMOR_TEXT(Address, 1)
//       REKAMOR_TEXT(BankName, 2)
//   };
//   class bankList : public rekamor::BusinessList<bank> {};
//
// and in the .cpp the TableDef and REKAMOR_REGISTER(bank).
//
// Flags and events, Clear, CopyMe, the storage members (Save, Delete, DeleteList, Load,
// LoadList), the data-source interface, late binding by field name and creation by class
// name all live here. Library results follow the classic rules: storage members report
// their own errors in the library's box and return false or no object.

#include "BrokenRules.h"
#include "TableDef.h"
#include "ZIDUDDataSource.h"
#include "automation/dispatch.h"
#include "automation/event.h"
#include "automation/factory.h"

#include <QList>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace ado { class Recordset; }

namespace rekamor {

// A record's values, one per column in field order; copies share them until one changes.
using RowValues = QList<variant::Variant>;

class ListBase;

// Where the values of a record made by NewObject go: in the same heap block as the record,
// right after it, so a listed record costs one allocation. The allocator leaves the room
// here and the record's constructor, which runs next in the same thread, takes it.
struct ValueRoom {
    const char* block = nullptr;   // the block the record is made in
    variant::Variant* values = nullptr;
    int count = 0;
};
ValueRoom& PendingValueRoom();

// Empty, so the shared pointer's control block holds nothing of it; the count of values
// comes from the record class's declaration.
template <class T, class Record>
struct RecordAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = RecordAllocator<U, Record>;
    };

    RecordAllocator() noexcept = default;
    template <class U>
    RecordAllocator(const RecordAllocator<U, Record>&) noexcept {}

    T* allocate(size_t n)
    {
        constexpr size_t align = alignof(variant::Variant);
        const int count = Record::Definition().FieldCount();
        const size_t head = (n * sizeof(T) + align - 1) / align * align;
        char* block = static_cast<char*>(::operator new(head + size_t(count) * sizeof(variant::Variant)));
        PendingValueRoom() = ValueRoom{block, reinterpret_cast<variant::Variant*>(block + head), count};
        return reinterpret_cast<T*>(block);
    }
    void deallocate(T* p, size_t) noexcept { ::operator delete(p); }

    template <class U>
    bool operator==(const RecordAllocator<U, Record>&) const noexcept { return true; }
};

class BusinessBase : public ZIDUDDataSourceSingle {
public:
    explicit BusinessBase(const TableDef& def);
    ~BusinessBase() override;
    BusinessBase(const BusinessBase&) = delete;
    BusinessBase& operator=(const BusinessBase&) = delete;

    // The class's table declaration (from the class, so a record does not hold it).
    virtual const TableDef& Def() const = 0;
    QString ClassName() const override { return Def().ClassName(); }

    // --- flags (clients read them; the library sets them) ---
    bool IsNew() const { return m_isNew; }
    bool IsDirty() const { return m_isDirty; }
    bool IsDeleted() override { return m_isDeleted; }
    // Whether a value differs from the row as loaded or last saved; true for a record
    // that has no such row.
    bool ChangedSinceLoad() const;
    // The same for one column: whether its value differs from the one loaded or last saved.
    bool ChangedSinceLoad(int index) const;
    // The value of a column as loaded or last saved; Empty for a record that has no such row.
    Variant LoadedValue(int index) const;
    // Whether a value was put into a column since the row was loaded or last saved, even the
    // value it was read with: the save counts it as the user's, and refuses it when another
    // program changed the column meanwhile rather than leave the other value in silence.
    bool PutSinceLoad(int index) const;
    // Puts back the value a column was read with and forgets that one was put: the save leaves
    // the stored column alone, whatever another program wrote there meanwhile.
    void UndoChange(int index);
    bool IsValid() const { return !m_extras || !m_extras->rules || m_extras->rules->Count() == 0; }

    // The write-only old-key property ("Old" + key field): the key Save finds the row by.
    // The value is converted to the key's type; the record is not marked changed.
    void SetOldKey(const Variant& key);
    Variant OldKey() const { return oldKey(); }

    // --- columns, by 0-based field position ---
    const Variant& Value(int index) const { return values()[index]; }
    // The column property put: converts to the column's type, stores, raises OnDirty(true).
    void Put(int index, const Variant& value);
    const Variant& KeyValue() const { return values()[Def().KeyIndex()]; }
    // The key as the text of collection keys: ":" + KeyText(). A key of two columns is
    // both values joined by the unit separator (U+001F).
    QString KeyText() const { return KeyTextOf(Def(), values()); }
    // The same for a row of values in field order that no record holds yet.
    static QString KeyTextOf(const TableDef& def, const Variant* values);

    // --- the template's methods ---
    void Clear();
    virtual void ReSetBrokenRule(bool BrokenAll);
    bool Save() override { return Save(true); }
    bool Save(bool bolStartTran);
    // Save for a caller that lets go of the record once it is saved (a long job makes, saves
    // and drops one record after another): of the row as stored only its key is read back,
    // and the record takes what it wrote for the row it read.
    bool SaveAndLetGo(bool bolStartTran);
    void Delete() override;
    bool DeleteList(const QString& strDeleteSQL);
    bool Load(const Variant& key, bool GetChildren = true);
    // Load by both columns of a key of two columns (TableDef::KeyWith); as Load otherwise.
    bool LoadKeys(const Variant& key, const Variant& keyWith, bool GetChildren = true);
    // LoadList as the base list; Business<> offers it typed.
    // The clause's ? markers are bound to `params`.
    std::shared_ptr<ListBase> LoadListBase(const QString& SQLWhereClause = QString(), bool GetChildren = false,
                                           const std::vector<Variant>& params = {});
    std::shared_ptr<BusinessBase> CopyBase();

    // --- ZIDUDDataSourceSingle ---
    void SetData(int32_t Field, const Variant& newData) override;
    void SetDataByName(const QString& FieldName, const Variant& newData) override;
    QString GetFieldName(int32_t Field) override;
    Variant GetData(int32_t Field) override;
    Variant GetDataByName(const QString& FieldName) override;
    int32_t GetFieldCount() override { return m_fieldCount; }
    std::shared_ptr<ZIDUDDataSourceSingle> CopyMe() override;

    // --- library-internal ---
    void SetIsNew(bool value) { m_isNew = value; }
    void SetIsDirty(bool value);     // raises OnDirty(value) on every assignment
    void SetIsDeleted(bool value);   // raises OnRecordMarkForDelete on every assignment
    // Whether the old key names a stored row: set by Load, by the list loaders and by Save,
    // and by a client's write of the old key. A record without it always inserts.
    bool HasStoredKey() const { return m_hasStoredKey; }
    // Whether the record holds a row it read (by Load, a list or its last Save): a save of it
    // whose row is gone meanwhile is refused (GoneMeanwhileWords), never written back.
    bool HasReadRow() const { return hasLoaded() && m_hasStoredKey; }
    BrokenRules& Rules();   // mobjValid, made when a rule is first reported
    // Everything a save may change in a record (its values, flags, row identity and the row
    // as it read it), to be put back when the transaction that a save wrote in is rolled
    // back, with the state of an owner's children (ChildrenState). Restoring raises no event.
    struct SavedState {
        RowValues values;
        Variant oldKey, oldKeyWith;
        bool hasStoredKey = false, isNew = true, isDirty = false, isDeleted = false;
        bool loadedSame = false;   // the row as read is the values themselves
        RowValues loaded;          // else the row as read; empty: none
        std::vector<bool> putSinceLoad;
        std::function<void()> restoreChildren;
    };
    SavedState State() const;
    void RestoreState(const SavedState& state);
    // What a save of a record that holds no row as read (a new one) puts back should it
    // fail: its flags, old key and children as State keeps them, and of its values only
    // those the save changes, each noted as it was before its first change (a values'
    // copy costs a record of many fields more than the few a save works out).
    class NewRowUndo {
    public:
        explicit NewRowUndo(BusinessBase& record);
        ~NewRowUndo();
        NewRowUndo(const NewRowUndo&) = delete;
        NewRowUndo& operator=(const NewRowUndo&) = delete;
        // Puts the record back as it was when this was made.
        void Restore();
        // Whether `record` can be kept so: it holds no row as read and no save of it is
        // being kept so already.
        static bool Fits(const BusinessBase& record);

    private:
        friend class BusinessBase;
        void note(int index, const Variant& before);

        BusinessBase& m_record;
        NewRowUndo* const m_outer;
        Variant m_oldKey, m_oldKeyWith;
        bool m_isNew, m_isDirty, m_isDeleted;
        std::function<void()> m_children;
        uint64_t m_seen = 0;   // the fields below 64 noted
        std::vector<std::pair<int, Variant>> m_before;
    };

    // A fresh object of the same class, and an empty list of its collection class.
    virtual std::shared_ptr<BusinessBase> NewObject() const = 0;
    virtual std::shared_ptr<ListBase> NewList() const = 0;

    // Fills a new object from the current row of a list statement the way LoadList does:
    // every column converted to its type (Null as the LoadList value), old key = key, not dirty.
    // Raises on an unconvertible value. `markNotNew` false keeps IsNew (the child loaders).
    void FillFromListRow(ado::Recordset& rs, bool markNotNew);
    // The same with the position of each field's column in the record set's rows, found
    // once for all rows by ColumnPositions.
    void FillFromListRow(ado::Recordset& rs, bool markNotNew, const std::vector<int>& positions);
    // Makes this fresh record what FillFromListRow makes of the row whose values, one per
    // column in field order and already converted, are `row`: they are moved in.
    void FillFromListedValues(Variant* row);
    // The current row of a list statement as LoadList reads it: each field's value, in
    // field order. Raises on an unconvertible value.
    static std::vector<Variant> ListedRowValues(ado::Recordset& rs, const TableDef& def);
    // A new record of this class made from such a row as LoadList makes it (not new, not
    // dirty, its listed children loaded as without GetChildren); the values are moved in.
    std::shared_ptr<BusinessBase> MakeListed(std::vector<Variant>& values) const;
    // The position of each field's column in the rows of `rs`; -1 for a column it lacks.
    // Worked out once per statement and table declaration.
    static const std::vector<int>& ColumnPositions(ado::Recordset& rs, const TableDef& def);
    // The rows LoadList reads of `def` (its list's source and order), narrowed by `clause`,
    // with only the fields at `fields` (their places in `def`), each read as LoadList reads
    // it: for a job that reads a few fields of every row and keeps no record. Each row goes to
    // `take`, its values in the order of `fields`. Errors reach the caller.
    static void ReadListedFields(const TableDef& def, const std::vector<int>& fields, const QString& clause,
                                 const std::function<void(std::vector<Variant>&)>& take);

    // --- events ---
    automation::Event<BusinessBase&>& OnRecordSaved() { return extras().onRecordSaved; }
    automation::Event<BusinessBase&>& OnRecordMarkForDelete() { return extras().onRecordMarkForDelete; }
    automation::Event<bool>& OnDirty() { return extras().onDirty; }
    automation::Event<BusinessBase&>& OnRecordLoad() { return extras().onRecordLoad; }
    automation::Event<bool>& Valid() { return extras().valid; }

protected:
    const automation::Members& DispatchMembers() const override { return Def().BusinessMembers(); }

    // Hooks for the classes that own child lists.
    // Runs inside Save's transaction after the row is stored; an exception fails the Save.
    virtual void SaveChildren() {}
    // Runs at the end of a Load that found its row, and for each row of LoadList.
    virtual void LoadChildren(bool GetChildren) { (void)GetChildren; }
    // Runs for each row of LoadList (and the other list statements) in place of
    // LoadChildren, for an owner whose listed records load fewer children than Load.
    virtual void LoadListedChildren(bool GetChildren) { LoadChildren(GetChildren); }
    // Runs at the end of CopyMe.
    virtual void CopyChildrenTo(BusinessBase& copy) const { (void)copy; }
    // Runs in Clear: an owner starts new, empty child lists (the constructor's Clear reaches
    // no override, so an owner creates its first lists itself).
    virtual void ClearChildren() {}
    // Runs inside Save's transaction just before the row is written, only when the record
    // is changed; an exception fails the Save (values prepared for storage go in here).
    virtual void PrepareSave() {}
    // Runs before Save begins its own transaction (none of a caller's around it), only when
    // the record is changed: what the save's write would otherwise have to read under the
    // write lock is read here, in short steps of its own. Changes nothing of the record.
    virtual void BeforeTransaction() {}
    // As BeforeTransaction, for a DeleteList of the rows `clause` names: runs before its
    // transaction, none of a caller's around it.
    virtual void BeforeDeleteList(const QString& clause) { (void)clause; }
    // The lines of an owner that writes them with itself whether or not the owner changed.
    // Runs after the owner's row, inside the transaction that Save began for a changed
    // owner, and alone (no transaction) for an unchanged one. False: a line failed and has
    // shown its own box; Save then rolls back what it began and answers false without a
    // box of its own, the owner's flags as they were.
    virtual bool SaveLines() { return true; }
    // An owner of child lists saved with it: what puts them back as they are now (see
    // Cascade.h); part of State().
    virtual std::function<void()> ChildrenState() const { return {}; }
    // A record whose rows another rule reads (the card rule reads the overtime lines and the
    // shift plan): what DeleteList does once the rows `clause` names are gone, in its
    // transaction, with what it read of them before they went. An exception (RefuseSave)
    // undoes the delete. None for any other record.
    virtual std::function<void()> RowsLeaving(const QString& clause) { (void)clause; return {}; }

    // The refusal's words when a column this record changed since it read the row was
    // changed meanwhile by another program ("Data <class> <key> sudah diubah program lain;
    // buka lagi."), and when the row it read is gone ("... sudah dihapus program lain; buka
    // lagi."). A class names its rows in words of its own by overriding them.
    virtual QString ChangedMeanwhileWords() const;
    virtual QString GoneMeanwhileWords() const;
    // Inside Save, after the row is written (SaveChildren): the columns this record did not
    // change take what the row holds now, for a hook that wrote the row again by SQL (figures
    // worked out from it).
    void TakeStoredRow();
    // Load by another condition: "Select * From [table] a WHERE " + condition, the
    // condition's ? markers bound to params. Same rules and result as Load.
    bool LoadWhere(const QString& condition, const std::vector<Variant>& params, bool GetChildren = true);
    // A list of the rows of a statement, each made as LoadList makes it, into `list`.
    // Errors go to the library's box with this class and `functionName`; false then, the
    // rows read before the error staying in `list`. An empty `functionName` shows no box.
    bool FillList(ListBase& list, const QString& statement, const std::vector<Variant>& params,
                  const QString& functionName, bool GetChildren);
    // Loads with Load, by its key, the first row of a list statement (its ? markers bound
    // to params); false, the object left exactly as it was, when the statement gives no row.
    // A statement that cannot run shows the library's box ("LoadList") and raises error 91
    // to the caller.
    bool LoadFirstListed(const QString& statement, const std::vector<Variant>& params);

private:
    // The values: one written, all replaced, all as a row.
    void setValueAt(int index, Variant value);
    // Before a value is written other than by setValueAt, for a save's NewRowUndo.
    void noteBeforeWrite(int index)
    {
        if (m_undoNoted)
            noteForUndo(index);
    }
    void noteForUndo(int index);
    void assignValues(const RowValues& row);
    RowValues valuesRow() const;
    void resetValues();
    // The row as loaded: none, the values themselves (nothing changed since), or a row of
    // its own kept in the extras once a value changes.
    enum class Loaded : uint8_t { None, Same, Apart };
    bool hasLoaded() const { return m_loadedState != Loaded::None; }
    const Variant& loadedAt(int index) const;
    RowValues loadedRow() const;
    void setLoadedRow(RowValues row);   // empty: none
    void setLoadedSame() { m_loadedState = Loaded::Same; }
    void clearLoaded();
    void keepLoadedApart();              // before a value changes
    void onRuleBroken();
    void connectRules();
    bool loadStatement(const QString& statement, const std::vector<Variant>& params, bool GetChildren);
    void readLoadedRow(ado::Recordset& rs);
    void forgetRow();                // no row identity: the next Save inserts
    QString emptyRequiredFields() const;
    // The key just loaded or stored becomes the one Save finds the row by.
    void rememberStoredKey();
    // The values for the ? of TableDef::KeyCondition in Save's lookup.
    std::vector<Variant> storedKeyParams() const;
    // Refuses the save (RefuseSave) when the row read holds other owner values now.
    void refuseOwnerChangedMeanwhile();
    // Refuses the save (RefuseSave) of an amount declared PayAmount out of its bounds.
    void refusePayAmountsOutOfBounds() const;
    void writeRow();                 // the body of Save between the transaction brackets
    bool insertLettingGo();
    void writeColumns(ado::Recordset& rs, bool found);
    void takeStoredRow(ado::Recordset& rs);
    Variant nextKey() const;         // K5

    // What few records use, made when first needed, so a listed record stays small: the
    // events' handlers, the broken rules, the loaded value of a KeyWith field and the row as
    // loaded once a value has changed.
    struct Extras {
        automation::Event<BusinessBase&> onRecordSaved;
        automation::Event<BusinessBase&> onRecordMarkForDelete;
        automation::Event<bool> onDirty;
        automation::Event<BusinessBase&> onRecordLoad;
        automation::Event<bool> valid;
        std::unique_ptr<BrokenRules> rules;   // mobjValid
        Variant oldKeyWith;
        Variant oldKey;            // held here only when it is not the loaded row's key
        bool holdsOldKey = false;
        RowValues loaded;          // the row as loaded, once the values differ from it
        std::vector<bool> putSinceLoad;   // by field: put since the row was loaded; empty: none
        variant::Variant* apartValues = nullptr;   // the values of a record not made by NewObject
    };
    Extras& extras();
    // The old key: the key of the row as loaded, or the empty key when none was
    // loaded, unless one was given that differs; so a listed record needs no copy of it.
    Variant oldKey() const;
    void setOldKeyValue(const Variant& key);
    const Variant& oldKeyWith() const;
    void setOldKeyWith(const Variant& value);
    template <class E, class... A>
    void raise(E Extras::*event, A&&... args)
    {
        if (m_extras)
            (m_extras.get()->*event).Raise(std::forward<A>(args)...);
    }

    // The values in field order, FieldCount of them: after the record in its own block
    // (m_roomOffset bytes from it), or apart (a record not made by NewObject).
    variant::Variant* values() const
    {
        if (m_roomOffset == 0)
            return m_extras->apartValues;
        return reinterpret_cast<variant::Variant*>(reinterpret_cast<uintptr_t>(this) + m_roomOffset);
    }

    // The row as Load, the list loaders or the last Save found it stored (none when the
    // record has none): Save writes only the columns changed since, and refuses to write
    // one that another program changed meanwhile.
    Loaded m_loadedState = Loaded::None;
    // The flags in one byte, so that a listed record with its values fits a smaller block.
    bool m_hasStoredKey : 1 = false;
    bool m_isNew : 1 = true;
    bool m_isDirty : 1 = false;
    bool m_isDeleted : 1 = false;
    bool m_undoNoted : 1 = false;   // a NewRowUndo notes each value before it changes
    uint16_t m_roomOffset = 0;   // 0: the values are apart
    uint16_t m_fieldCount = 0;
    std::unique_ptr<Extras> m_extras;
};

// The typed template over a declared class Self and its collection class ListT.
template <class Self, class ListT>
class Business : public BusinessBase {
public:
    Business() : BusinessBase(Self::Definition()) {}
    ~Business() override = default;

    const TableDef& Def() const override { return Self::Definition(); }

    // LoadList: the class's list, or no object after the error box.
    std::shared_ptr<ListT> LoadList(const QString& SQLWhereClause = QString(), bool GetChildren = false,
                                    const std::vector<Variant>& params = {})
    {
        return std::static_pointer_cast<ListT>(LoadListBase(SQLWhereClause, GetChildren, params));
    }
    // CopyMe as the class itself.
    std::shared_ptr<Self> Copy() { return std::static_pointer_cast<Self>(CopyBase()); }

    std::shared_ptr<BusinessBase> NewObject() const override
    {
        return std::allocate_shared<Self>(RecordAllocator<Self, Self>());
    }
    std::shared_ptr<ListBase> NewList() const override { return std::make_shared<ListT>(); }

    // Whether a listed record of the class is its row's values and nothing more until a
    // caller asks for it: the class keeps the list loaders' per-row hooks and the way a
    // record is made as they are here (an override, even one not reachable from here,
    // answers false). A list of such a class keeps its rows as values and makes each
    // record when it is first asked for (see ListBase).
    static bool ListedAsValues()
    {
        using B = BusinessBase;
        return requires { requires std::is_same_v<decltype(&Self::ReSetBrokenRule), void (B::*)(bool)>; }
            && requires { requires std::is_same_v<decltype(&Self::LoadListedChildren), void (B::*)(bool)>; }
            && requires { requires std::is_same_v<decltype(&Self::LoadChildren), void (B::*)(bool)>; }
            && requires {
                   requires std::is_same_v<decltype(&Self::NewObject), std::shared_ptr<B> (Business::*)() const>;
               };
    }
};

} // namespace rekamor

// Typed column properties: NAME() reads, SetNAME(v) is the property put. Each declares
// its position and type (DeclareAccessor), which a test holds against Definition().
#define REKAMOR_PROPERTY(CppType, Name, Index, Conv, Type)                                \
    CppType Name() const { return Value(Index).Conv(); }                                  \
    void Set##Name(const CppType& value) { Put(Index, ::variant::Variant(value)); }       \
    static inline const bool Name##Declared =                                             \
        ::rekamor::DeclareAccessor(&Definition, #Name, Index, ::rekamor::FieldType::Type);
#define REKAMOR_TEXT(Name, Index) REKAMOR_PROPERTY(QString, Name, Index, toString, Text)
#define REKAMOR_INTEGER(Name, Index) REKAMOR_PROPERTY(int16_t, Name, Index, toInteger, Integer)
#define REKAMOR_LONG(Name, Index) REKAMOR_PROPERTY(int32_t, Name, Index, toLong, Long)
#define REKAMOR_SINGLE(Name, Index) REKAMOR_PROPERTY(float, Name, Index, toSingle, Single)
#define REKAMOR_DOUBLE(Name, Index) REKAMOR_PROPERTY(double, Name, Index, toDouble, Double)
#define REKAMOR_CURRENCY(Name, Index) REKAMOR_PROPERTY(::variant::Currency, Name, Index, toCurrency, Currency)
#define REKAMOR_DATE(Name, Index) REKAMOR_PROPERTY(::variant::Date, Name, Index, toDate, Date)
#define REKAMOR_BOOLEAN(Name, Index) REKAMOR_PROPERTY(bool, Name, Index, toBool, Boolean)

// In a class's .cpp: registers it for creation by name as "Rekamor.<Class>".
#define REKAMOR_REGISTER(Class) AUTOMATION_REGISTER_CLASS(Class, "Rekamor." #Class)
