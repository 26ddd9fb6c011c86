! SPDX-License-Identifier: MIT
! A Fortran host: calls every routine through the tolmarex module, prints what it gets and checks
! the bits against the reference results.  Exits with status 1 if any differs.
program host
  use, intrinsic :: iso_c_binding, only: c_double, c_int64_t, c_null_ptr
  use tolmarex
  implicit none

  real(c_double) :: x(14), y(10)
  integer(c_int64_t) :: nc, ny(2), ix(3), iy(2)
  integer :: failures = 0

  ! The reference's bits of each result below: pure methylcyclohexane at 300 K, the reaction with
  ! c1 = 1, c2 = c3 = 0, and the constant block.
  ! written by scripts/model/write_model_numbers.py from the reference; do not edit by hand
  integer(c_int64_t), parameter :: molar_mass_bits = int(z'40588C189374BC6A', c_int64_t)
  integer(c_int64_t), parameter :: heat_capacity_bits = int(z'3FC16517466DA29C', c_int64_t)
  integer(c_int64_t), parameter :: enthalpy_bits = int(z'400D30D7DBC994E8', c_int64_t)
  integer(c_int64_t), parameter :: viscosity_bits = int(z'3F456F6C11FF12B6', c_int64_t)
  integer(c_int64_t), parameter :: rate_bits = int(z'3F293C55E07610C2', c_int64_t)
  integer(c_int64_t), parameter :: methylcyclohexane_source_bits = int(z'BF293C55E07610C2', c_int64_t)
  integer(c_int64_t), parameter :: hydrogen_source_bits = int(z'3F42ED4068588C92', c_int64_t)
  integer(c_int64_t), parameter :: constant_block_bits = int(z'4073ECCCCCCCCCCD', c_int64_t)
  ! end of what scripts/model/write_model_numbers.py writes

  ! Pure methylcyclohexane at 300 K: T at position 7, the fractions at 11 to 14.
  x = 0
  x(7) = 300
  x(11:14) = [1.0_c_double, 0.0_c_double, 0.0_c_double, 0.0_c_double]
  nc = 4
  ix = [7, 3, 11]
  iy = [5, 8]
  ny = [1, 1]

  call kr47zd_puavmolw(x, nc, y, ny, ix(3:3), iy, c_null_ptr)
  call expect("mean molar mass, g/mol", y(5), molar_mass_bits)
  call kr47zd_pughcapmcv(x, nc, y, ny, ix, iy, c_null_ptr)
  call expect("heat capacity, kJ/(mol K)", y(5), heat_capacity_bits)
  call kr47zd_pugenthm(x, nc, y, ny, ix, iy, c_null_ptr)
  call expect("enthalpy, kJ/mol", y(5), enthalpy_bits)
  call kr47zd_pugvisc(x, nc, y, ny, ix, iy, c_null_ptr)
  call expect("viscosity, Pa s", y(5), viscosity_bits)

  ! The reaction with c1 = 1, c2 = c3 = 0: r = KF; source terms -r, r, 3r, 0 at 1 to 4 of Y,
  ! the rate at 8.
  x(11:13) = [1.0_c_double, 0.0_c_double, 0.0_c_double]
  iy = [1, 8]
  ny = [4, 1]
  call kr47zd_pugctc(x, nc, y, ny, ix, iy, c_null_ptr)
  call expect("reaction rate", y(8), rate_bits)
  call expect("methylcyclohexane source term", y(1), methylcyclohexane_source_bits)
  call expect("hydrogen source term", y(3), hydrogen_source_bits)

  ny = [3, 0]
  call kr47zd_pugctht(x, nc, y, ny, ix, iy, c_null_ptr)
  call expect("constant block", y(3), constant_block_bits)

  if (failures > 0) stop 1
  print '(a)', "all routines gave the reference bits"

contains

  subroutine expect(what, got, bits)
    character(*), intent(in) :: what
    real(c_double), intent(in) :: got
    integer(c_int64_t), intent(in) :: bits
    if (transfer(got, bits) /= bits) then
      print '(a, ": got ", es24.17, ", expected ", es24.17)', what, got, transfer(bits, got)
      failures = failures + 1
    else
      print '(a, ": ", es24.17)', what, got
    end if
  end subroutine expect

end program host
