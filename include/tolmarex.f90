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
  public :: kr47zd_puavmolw, kr47zd_pugctc, kr47zd_pugctht, kr47zd_pugenthm, &
            kr47zd_pughcapmcv, kr47zd_pugvisc

  interface
    ! Mean molar mass, g/mol: input block 1 the composition, output block 1 one value.
    subroutine kr47zd_puavmolw(x, nc, y, ny, ix, iy, extra) bind(C, name="KR47ZD_PUAVMOLW")
      import :: c_double, c_int64_t, c_ptr
      real(c_double), intent(in) :: x(*)
      integer(c_int64_t), intent(in) :: nc
      real(c_double), intent(inout) :: y(*)
      integer(c_int64_t), intent(in) :: ny(*)
      integer(c_int64_t), intent(in) :: ix(*), iy(*)
      type(c_ptr), value :: extra
    end subroutine kr47zd_puavmolw

    ! Reaction rate and source terms: input block 3 holds c1, c2, c3; output block 1 the NY(1)
    ! source terms, output block 2 the NY(2) rate slots.
    subroutine kr47zd_pugctc(x, nc, y, ny, ix, iy, extra) bind(C, name="KR47ZD_PUGCTC")
      import :: c_double, c_int64_t, c_ptr
      real(c_double), intent(in) :: x(*)
      integer(c_int64_t), intent(in) :: nc
      real(c_double), intent(inout) :: y(*)
      integer(c_int64_t), intent(in) :: ny(*)
      integer(c_int64_t), intent(in) :: ix(*), iy(*)
      type(c_ptr), value :: extra
    end subroutine kr47zd_pugctc

    ! Constant block: NY(1) slots of 318.8 in output block 1.
    subroutine kr47zd_pugctht(x, nc, y, ny, ix, iy, extra) bind(C, name="KR47ZD_PUGCTHT")
      import :: c_double, c_int64_t, c_ptr
      real(c_double), intent(in) :: x(*)
      integer(c_int64_t), intent(in) :: nc
      real(c_double), intent(inout) :: y(*)
      integer(c_int64_t), intent(in) :: ny(*)
      integer(c_int64_t), intent(in) :: ix(*), iy(*)
      type(c_ptr), value :: extra
    end subroutine kr47zd_pugctht

    ! Molar enthalpy relative to 273.15 K, kJ/mol: input blocks T, unused, composition.
    subroutine kr47zd_pugenthm(x, nc, y, ny, ix, iy, extra) bind(C, name="KR47ZD_PUGENTHM")
      import :: c_double, c_int64_t, c_ptr
      real(c_double), intent(in) :: x(*)
      integer(c_int64_t), intent(in) :: nc
      real(c_double), intent(inout) :: y(*)
      integer(c_int64_t), intent(in) :: ny(*)
      integer(c_int64_t), intent(in) :: ix(*), iy(*)
      type(c_ptr), value :: extra
    end subroutine kr47zd_pugenthm

    ! Molar heat capacity, kJ/(mol K): input blocks T, unused, composition.
    subroutine kr47zd_pughcapmcv(x, nc, y, ny, ix, iy, extra) bind(C, name="KR47ZD_PUGHCAPMCV")
      import :: c_double, c_int64_t, c_ptr
      real(c_double), intent(in) :: x(*)
      integer(c_int64_t), intent(in) :: nc
      real(c_double), intent(inout) :: y(*)
      integer(c_int64_t), intent(in) :: ny(*)
      integer(c_int64_t), intent(in) :: ix(*), iy(*)
      type(c_ptr), value :: extra
    end subroutine kr47zd_pughcapmcv

    ! Viscosity, Pa s: input blocks T, unused, composition.
    subroutine kr47zd_pugvisc(x, nc, y, ny, ix, iy, extra) bind(C, name="KR47ZD_PUGVISC")
      import :: c_double, c_int64_t, c_ptr
      real(c_double), intent(in) :: x(*)
      integer(c_int64_t), intent(in) :: nc
      real(c_double), intent(inout) :: y(*)
      integer(c_int64_t), intent(in) :: ny(*)
      integer(c_int64_t), intent(in) :: ix(*), iy(*)
      type(c_ptr), value :: extra
    end subroutine kr47zd_pugvisc
  end interface
end module tolmarex
