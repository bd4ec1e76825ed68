#pragma once
// The table behind every kind of handle of the layer (windows, menus, drawing objects,
// surfaces, instances, accelerator tables). A handle holds its slot's index + 1 in the low
// 32 bits and the slot's generation in the high ones; 0 is none. Removing an object frees
// it and moves its slot on to the next generation, so the old handle matches nothing: a
// stale handle is refused and never names a later object made in the same slot.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace platform_internal {

template <typename Object, typename Handle>
class HandleTable {
 public:
  Handle Add(std::unique_ptr<Object> object) {
    std::size_t index = slots_.size();
    if (free_.empty()) {
      slots_.emplace_back();
    } else {
      index = free_.back();
      free_.pop_back();
    }
    Slot& slot = slots_[index];
    slot.object = std::move(object);
    return HandleOf(index, slot.generation);
  }

  // The object a handle names; null for 0, a stale handle or a value no handle had.
  Object* Find(Handle handle) const {
    const Slot* slot = SlotOf(handle);
    return slot ? slot->object.get() : nullptr;
  }

  // Retires the handle and gives its object to the caller, to end when it is done with
  // it; null when the handle names nothing.
  std::unique_ptr<Object> Remove(Handle handle) {
    Slot* slot = const_cast<Slot*>(SlotOf(handle));
    if (!slot) return nullptr;
    if (++slot->generation == 0) slot->generation = 1;
    free_.push_back(static_cast<std::size_t>(slot - slots_.data()));
    return std::move(slot->object);
  }

  // The live objects.
  std::size_t Count() const { return slots_.size() - free_.size(); }

  // Calls f(handle, object) for every live object, in slot order.
  template <typename F>
  void ForEach(F f) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].object) f(HandleOf(i, slots_[i].generation), slots_[i].object.get());
  }

 private:
  struct Slot {
    std::unique_ptr<Object> object;
    std::uint32_t generation = 1;
  };

  static Handle HandleOf(std::size_t index, std::uint32_t generation) {
    return reinterpret_cast<Handle>((static_cast<std::uintptr_t>(generation) << 32) | (index + 1));
  }

  const Slot* SlotOf(Handle handle) const {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    const std::size_t index = static_cast<std::size_t>(value & 0xFFFFFFFFu) - 1;  // 0: past the end
    if (index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    if (!slot.object || slot.generation != static_cast<std::uint32_t>(value >> 32)) return nullptr;
    return &slot;
  }

  std::vector<Slot> slots_;
  std::vector<std::size_t> free_;
};

}  // namespace platform_internal
