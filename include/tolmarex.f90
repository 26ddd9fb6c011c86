! SPDX-License-Identifier: MIT
! tolmarex for Fortran hosts: interfaces to the six exported routines.
!
! Every argument is passed by reference, as the library expects, except EXTRA, which is an address
! passed by value and never dereferenced (pass c_null_ptr).  Positions in IX and IY are 1-based,
! so input block k starts at X(IX(k)), just as Fortran indexes.  See tolmarex.h for what each
! routine reads and writes.
module tolmarex
  use, intrinsic :: iso_c_binding, only: c_double, c_int64_t, c_ptr
  implicit none
  private
  public :: tolmarex_routine

  ! The argument block shared by all six routines.
  abstract interface
    subroutine tolmarex_routine(x, nc, y, ny, ix, iy, extra) bind(C)
      import :: c_double, c_int64_t, c_ptr
      real(c_double), intent(in) :: x(*)
      integer(c_int64_t), intent(in) :: nc
      real(c_double), intent(inout) :: y(*)
      integer(c_int64_t), intent(in) :: ny(*)
      integer(c_int64_t), intent(in) :: ix(*), iy(*)
      type(c_ptr), value :: extra
    end subroutine tolmarex_routine
  end interface

  ! The routines, each with what it computes and its blocks.
  ! routines: written by scripts/routines/routine_lists.py from interface/routines.inc; do not edit by hand
  public :: kr47zd_puavmolw, kr47zd_pugctc, kr47zd_pugctht, kr47zd_pugenthm, kr47zd_pughcapmcv, &
            kr47zd_pugvisc

  ! Mean molar mass, g/mol: input block 1 composition; output block 1 mean molar mass, one value.
  procedure(tolmarex_routine), bind(C, name="KR47ZD_PUAVMOLW") :: kr47zd_puavmolw
  ! Reaction rate and source terms, unit of KF × unit of c: input block 1 not read; input block 2
  ! not read; input block 3 c1, c2, c3; output block 1 source terms, NY(1) values; output block 2
  ! rate, NY(2) values.
  procedure(tolmarex_routine), bind(C, name="KR47ZD_PUGCTC") :: kr47zd_pugctc
  ! Constant block: input block 1 not read; input block 2 not read; output block 1 constant block of
  ! 318.8, NY(1) values.
  procedure(tolmarex_routine), bind(C, name="KR47ZD_PUGCTHT") :: kr47zd_pugctht
  ! Molar enthalpy relative to 273.15 K, kJ/mol: input block 1 T (K); input block 2 not read; input
  ! block 3 composition; output block 1 molar enthalpy, one value.
  procedure(tolmarex_routine), bind(C, name="KR47ZD_PUGENTHM") :: kr47zd_pugenthm
  ! Molar heat capacity, kJ/(mol·K): input block 1 T (K); input block 2 not read; input block 3
  ! composition; output block 1 molar heat capacity, one value.
  procedure(tolmarex_routine), bind(C, name="KR47ZD_PUGHCAPMCV") :: kr47zd_pughcapmcv
  ! Viscosity, Pa·s: input block 1 T (K); input block 2 not read; input block 3 composition; output
  ! block 1 viscosity, one value.
  procedure(tolmarex_routine), bind(C, name="KR47ZD_PUGVISC") :: kr47zd_pugvisc
  ! end of routines
end module tolmarex
