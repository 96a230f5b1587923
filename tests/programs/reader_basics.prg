---: Feeders   |   1
--: Feeder program
Label:  Begin  #  start here
  double: len?=250
  Double: Pop # from the stack
  Goto:   x=Begin
# Goto: a note, kept as written without a word
no colon: skipped
  -: a=b
  ---: a|b|c
