  StackCond: x?=s = 5.0000 # c
  Double: 1e300
Label: a=b
:
#:
