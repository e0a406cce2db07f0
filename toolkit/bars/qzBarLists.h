#pragma once
// The bars' object and component lists (source: qzBarLists.cpp).

#include "rtl/ComponentList.h"
#include "toolkit/bars/qzBarTypes.h"

// ---- Lists -----------------------------------------------------------------------------------

// An object list that never owns its objects.
class TqzObjectList : public TObjectList {
  TAVREN_CLASS(TqzObjectList, TObjectList)
 public:
  TqzObjectList() : TObjectList(false) {}
  // Appends an object not yet in the list; answers its index (-1 for nil).
  Integer AddUnique(TObject* AObject);
  // nullptr out of range.
  TObject* GetObject(Integer Index) const;
  TObject* GetLastObject() const { return GetObject(GetCount() - 1); }
  // Clears, takes the other list's capacity and copies its entries (each once).
  void Assign(TList* ASource);
};

// Action codes of a component list's change event.
constexpr Integer qzclaAdded = 0;
constexpr Integer qzclaChanged = 1;
constexpr Integer qzclaExtracted = 3;
constexpr Integer qzclaDeleted = 4;

class TqzComponentList;
using TqzComponentListChangeEvent = TEvent<void(TObject* Sender, TComponent* AComponent, Integer AAction)>;
using TqzComponentListNotifyEvent = TEvent<void(TObject* Sender, TObject* AObject, TListNotification AAction)>;

// A component list that does not own its components and tells of each change; objects of
// other classes than the accepted one are taken out again at once.
class TqzComponentList : public TComponentList {
  TAVREN_CLASS(TqzComponentList, TComponentList)
 public:
  TqzComponentList() : TComponentList(false) {}
  ~TqzComponentList() override;

  void BeginUpdate() { ++FUpdateCount; }
  // With ANotify the change event tells of a change of the whole list.
  void EndUpdate(bool ANotify = true);
  Integer GetUpdateCount() const noexcept { return FUpdateCount; }
  TqzComponentListChangeEvent GetOnComponentListChanged() const { return FOnComponentListChanged; }
  void SetOnComponentListChanged(TqzComponentListChangeEvent Value) { FOnComponentListChanged = Value; }
  TqzComponentListNotifyEvent GetOnNotify() const { return FOnNotify; }
  void SetOnNotify(TqzComponentListNotifyEvent Value) { FOnNotify = Value; }
  // Fires the change event unless the list is being updated.
  void DoComponentListChanged(TComponent* AComponent, Integer AAction);

 protected:
  void Notify(void* Ptr, TListNotification Action) override;
  virtual void NotifyAccepted(TObject* AObject, TListNotification AAction);
  virtual TClass AcceptedClass() const { return TComponent::ClassInfo(); }

 private:
  Integer FUpdateCount = 0;
  TqzComponentListChangeEvent FOnComponentListChanged;
  TqzComponentListNotifyEvent FOnNotify;
};
