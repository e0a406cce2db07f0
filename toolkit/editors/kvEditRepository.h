#pragma once
// Properties that several editors share: TkvEditRepository and its items, and the listener an
// editor that uses an item is told through.
// Sources: kvEditRepository.cpp.

#include <memory>
#include <vector>

#include "rtl/Interfaces.h"
#include "toolkit/editors/kvEditProperties.h"

class TkvEditRepository;
class TkvEditRepositoryItem;

// An editor that uses a repository item hears of its changes and of its end.
class IkvEditRepositoryItemListener : public virtual IInterface {
  TAVREN_INTERFACE(IkvEditRepositoryItemListener)
 public:
  virtual void ItemRemoved(TkvEditRepositoryItem* Sender) = 0;
  virtual void ItemPropertiesChanged(TkvEditRepositoryItem* Sender) = 0;
};

class TkvEditRepositoryItem : public TComponent {
  TAVREN_CLASS(TkvEditRepositoryItem, TComponent)
 public:
  explicit TkvEditRepositoryItem(TComponent* AOwner)
      : TkvEditRepositoryItem(AOwner, TkvCustomEditProperties::ClassInfo()) {}
  ~TkvEditRepositoryItem() override;
  // A descendant's GetPropertiesClass is asked here (a constructor cannot ask its own virtuals):
  // Properties of a class derived from the one made replace them, with their values.
  void AfterConstruction() override;

  virtual void PropertiesChanged(TObject* Sender);
  virtual void AddListener(IkvEditRepositoryItemListener* Listener);
  virtual TkvCustomEditPropertiesClass GetPropertiesClass() { return TkvCustomEditProperties::ClassInfo(); }
  virtual void GetBaseName(String& Name);
  virtual void RemoveListener(IkvEditRepositoryItemListener* Listener);

  TkvCustomEditProperties* GetProperties() const { return FProperties.get(); }
  void SetProperties(TkvCustomEditProperties* Value) { FProperties->Assign(Value); }
  TkvEditRepository* GetRepository() const { return FRepository; }
  void SetRepository(TkvEditRepository* Value);
  Integer ListenerCount() const { return static_cast<Integer>(FListeners.size()); }
  TNotifyEvent GetPropertiesEvents() const { return FPropertiesEvents; }
  void SetPropertiesEvents(TNotifyEvent Value) { FPropertiesEvents = Value; }

  TComponent* GetParentComponent() override;
  bool HasParent() override { return FRepository != nullptr; }

 protected:
  // Descendants name the class of their Properties: a constructor cannot ask its own virtuals.
  TkvEditRepositoryItem(TComponent* AOwner, TkvCustomEditPropertiesClass APropertiesClass);
  void ReadState(TReader* Reader) override;
  void SetParentComponent(TComponent* Value) override;

 private:
  TkvEditRepository* FRepository = nullptr;
  std::unique_ptr<TkvCustomEditProperties> FProperties;
  std::vector<IkvEditRepositoryItemListener*> FListeners;
  TNotifyEvent FPropertiesEvents;
};
using TkvEditRepositoryItemClass = TClassOf<TkvEditRepositoryItem>;

class TkvEditRepository : public TComponent {
  TAVREN_CLASS(TkvEditRepository, TComponent)
 public:
  explicit TkvEditRepository(TComponent* AOwner) : TComponent(AOwner) {}
  ~TkvEditRepository() override;

  virtual TkvEditRepositoryItem* CreateItem(TkvEditRepositoryItemClass ItemClass);
  virtual TkvEditRepositoryItem* CreateItemEx(TkvEditRepositoryItemClass ItemClass, TComponent* AOwner);

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TkvEditRepositoryItem* GetItem(Integer Index) const { return FItems.at(Index); }
  void AddItem(TkvEditRepositoryItem* Item);
  void RemoveItem(TkvEditRepositoryItem* Item);

 protected:
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 private:
  std::vector<TkvEditRepositoryItem*> FItems;
};
