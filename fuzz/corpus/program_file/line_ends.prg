Label: a
Label: bLabel: c

  -:	tab	# t
