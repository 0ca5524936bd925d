// Sets of a scoped enumeration, stored as the bit mask the form descriptions
// and the platform use (bit N = the value with ordinal N).
#pragma once
#include <cstdint>
#include <initializer_list>

// Keeps membership in one 64-bit word, so union (+), intersection (*) and difference (-) are
// single bit operations and equality compares the words. Include and Exclude change the set in
// place, while the operators return a new one. An element's ordinal must lie between 0 and 63.
template <class E>
class TSet {
 public:
  using Bits = uint64_t;
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Values) {
    for (E V : Values) FBits |= Bit(V);
  }
  // Bits that match no enumerator are kept, and count in Empty and in equality.
  static constexpr TSet FromBits(Bits B) {
    TSet S;
    S.FBits = B;
    return S;
  }
  constexpr Bits ToBits() const { return FBits; }

  constexpr bool Contains(E V) const { return (FBits & Bit(V)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E V) {
    FBits |= Bit(V);
    return *this;
  }
  constexpr TSet& Exclude(E V) {
    FBits &= ~Bit(V);
    return *this;
  }

  constexpr TSet operator+(TSet O) const { return FromBits(FBits | O.FBits); }
  constexpr TSet operator*(TSet O) const { return FromBits(FBits & O.FBits); }
  constexpr TSet operator-(TSet O) const { return FromBits(FBits & ~O.FBits); }
  constexpr TSet operator+(E V) const { return FromBits(FBits | Bit(V)); }
  constexpr TSet operator-(E V) const { return FromBits(FBits & ~Bit(V)); }
  friend constexpr bool operator==(TSet, TSet) = default;

 private:
  // Widened before the shift so that ordinals from 32 up work; ssCtrl, ordinal 2, gives 4.
  static constexpr Bits Bit(E V) { return Bits{1} << static_cast<unsigned>(V); }
  Bits FBits = 0;
};
